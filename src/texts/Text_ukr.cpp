/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_ukr.h"

Text_ukr::Text_ukr() {
  txts = _txts;
}
