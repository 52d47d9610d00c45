#pragma once

#include "texts/Text.h"

// Polish. Its table is empty: the language shows the English catalogue throughout.
class Text_pol : public Text {
public:
  Text_pol();

private:
  TextTable _txts;
};
