#pragma once

#include "texts/Text.h"

// Greek. Its table holds only the lookup's own entries so far; every other key shows the English text.
class Text_gre : public Text {
public:
  Text_gre();

private:
  TextTable _txts;
};
