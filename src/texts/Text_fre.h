#pragma once

#include "texts/Text.h"

// French. Its table is empty: the language shows the English catalogue throughout.
class Text_fre : public Text {
public:
  Text_fre();

private:
  TextTable _txts;
};
