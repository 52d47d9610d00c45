#pragma once

#include "texts/Text.h"

// Vietnamese. Its table holds only the lookup's own entries so far; every other key shows the English text.
class Text_vie : public Text {
public:
  Text_vie();

private:
  TextTable _txts;
};
