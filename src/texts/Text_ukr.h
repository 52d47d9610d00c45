#pragma once

#include "texts/Text.h"

// Ukrainian. Its table is empty: the language shows the English catalogue throughout.
class Text_ukr : public Text {
public:
  Text_ukr();

private:
  TextTable _txts;
};
