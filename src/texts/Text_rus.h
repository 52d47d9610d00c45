#pragma once

#include "texts/Text.h"

// Russian. Its table is empty: the language shows the English catalogue throughout.
class Text_rus : public Text {
public:
  Text_rus();

private:
  TextTable _txts;
};
