#pragma once

#include "texts/Text.h"

// English. Its table is empty: the language shows the English catalogue throughout.
class Text_eng : public Text {
public:
  Text_eng();

private:
  TextTable _txts;
};
