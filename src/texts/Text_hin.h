#pragma once

#include "texts/Text.h"

// Hindi. Its table is empty: the language shows the English catalogue throughout.
class Text_hin : public Text {
public:
  Text_hin();

private:
  TextTable _txts;
};
