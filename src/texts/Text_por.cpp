/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_por.h"

Text_por::Text_por() {
  txts = _txts;
}
