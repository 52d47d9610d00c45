/*
 * Gives the base lookups a copy of this class's entryless table.
 */
#include "texts/Text_fre.h"

Text_fre::Text_fre() {
  txts = _txts;
}
