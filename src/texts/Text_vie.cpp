#include "texts/Text_vie.h"

Text_vie::Text_vie() : _txts{{"blankText", std::string(" ")}, {"noText", std::string("không có văn bản")}} {
  txts = _txts;
}
