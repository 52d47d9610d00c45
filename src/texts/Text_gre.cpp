#include "texts/Text_gre.h"

Text_gre::Text_gre() : _txts{{"blankText", std::string(" ")}, {"noText", std::string("no text")}} {
  txts = _txts;
}
