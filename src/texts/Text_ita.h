#pragma once

#include "texts/Text.h"

// Italian. Its table is empty: the language shows the English catalogue throughout.
class Text_ita : public Text {
public:
  Text_ita();

private:
  TextTable _txts;
};
