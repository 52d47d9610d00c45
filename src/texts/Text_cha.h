#pragma once

#include "texts/Text.h"

// Chinese. Its table is empty: the language shows the English catalogue throughout.
class Text_cha : public Text {
public:
  Text_cha();

private:
  TextTable _txts;
};
