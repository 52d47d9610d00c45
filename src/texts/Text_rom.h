#pragma once

#include "texts/Text.h"

// Romanian: its table is the data file texts/tables/rom.json.
class Text_rom : public Text {
public:
  Text_rom();

private:
  TextTable _txts;
};
