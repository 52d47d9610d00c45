#pragma once

#include "texts/Text.h"

// Vietnamese: its table is the data file texts/tables/vie.json.
class Text_vie : public Text {
public:
  Text_vie();

private:
  TextTable _txts;
};
