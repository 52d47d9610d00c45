/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_hin.h"

Text_hin::Text_hin() {
  txts = _txts;
}
