#pragma once

#include "texts/Text.h"

// Spanish. Its table is empty: the language shows the English catalogue throughout.
class Text_spa : public Text {
public:
  Text_spa();

private:
  TextTable _txts;
};
