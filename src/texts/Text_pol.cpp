/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_pol.h"

Text_pol::Text_pol() {
  txts = _txts;
}
