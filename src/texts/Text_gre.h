#pragma once

#include "texts/Text.h"

// Greek: its table is the data file texts/tables/gre.json.
class Text_gre : public Text {
public:
  Text_gre();

private:
  TextTable _txts;
};
