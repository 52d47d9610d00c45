#include "texts/Text_rom.h"

Text_rom::Text_rom() : _txts{{"blankText", std::string(" ")}, {"noText", std::string("no text")}} {
  txts = _txts;
}
