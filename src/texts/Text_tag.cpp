#include "texts/Text_tag.h"

Text_tag::Text_tag() : _txts{{"blankText", std::string(" ")}, {"noText", std::string("walang teksto")}} {
  txts = _txts;
}
