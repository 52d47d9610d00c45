#pragma once

#include "texts/Text.h"

// Thai. Its table is empty: the language shows the English catalogue throughout.
class Text_tha : public Text {
public:
  Text_tha();

private:
  TextTable _txts;
};
