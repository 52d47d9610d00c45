#pragma once

#include "texts/Text.h"

// Tagalog. Its table holds only the lookup's own entries so far; every other key shows the English text.
class Text_tag : public Text {
public:
  Text_tag();

private:
  TextTable _txts;
};
