#pragma once

#include "texts/Text.h"

// Dutch. Its table holds only the lookup's own entries so far; every other key shows the English text.
class Text_dut : public Text {
public:
  Text_dut();

private:
  TextTable _txts;
};
