#pragma once

#include "texts/Text.h"

// Dutch: its table is the data file texts/tables/dut.json.
class Text_dut : public Text {
public:
  Text_dut();

private:
  TextTable _txts;
};
