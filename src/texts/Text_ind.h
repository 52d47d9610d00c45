#pragma once

#include "texts/Text.h"

// Indonesian. Its table is empty: the language shows the English catalogue throughout.
class Text_ind : public Text {
public:
  Text_ind();

private:
  TextTable _txts;
};
