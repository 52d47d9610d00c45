/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_rus.h"

Text_rus::Text_rus() {
  txts = _txts;
}
