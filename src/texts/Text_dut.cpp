#include "texts/Text_dut.h"

Text_dut::Text_dut() : _txts{{"blankText", std::string(" ")}, {"noText", std::string("no text")}} {
  txts = _txts;
}
