/*
 * Reads the vie table and copies it into the base's lookup table.
 */
#include "texts/Text_vie.h"

#include "texts/TranslationTable.h"

Text_vie::Text_vie() : _txts(translationTable("vie")) {
  txts = _txts;
}
