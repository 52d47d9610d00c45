/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_tha.h"

Text_tha::Text_tha() {
  txts = _txts;
}
