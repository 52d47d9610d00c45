/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_ind.h"

Text_ind::Text_ind() {
  txts = _txts;
}
