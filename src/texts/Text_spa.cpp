/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_spa.h"

Text_spa::Text_spa() {
  txts = _txts;
}
