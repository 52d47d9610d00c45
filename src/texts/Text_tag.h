#pragma once

#include "texts/Text.h"

// Tagalog: its table is the data file texts/tables/tag.json.
class Text_tag : public Text {
public:
  Text_tag();

private:
  TextTable _txts;
};
