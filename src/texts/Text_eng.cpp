/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_eng.h"

Text_eng::Text_eng() {
  txts = _txts;
}
