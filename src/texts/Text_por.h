#pragma once

#include "texts/Text.h"

// Portuguese. Its table is empty: the language shows the English catalogue throughout.
class Text_por : public Text {
public:
  Text_por();

private:
  TextTable _txts;
};
