#pragma once

#include "texts/Text.h"

// Romanian. Its table holds only the lookup's own entries so far; every other key shows the English text.
class Text_rom : public Text {
public:
  Text_rom();

private:
  TextTable _txts;
};
