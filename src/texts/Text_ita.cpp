/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_ita.h"

Text_ita::Text_ita() {
  txts = _txts;
}
