/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_cha.h"

Text_cha::Text_cha() {
  txts = _txts;
}
