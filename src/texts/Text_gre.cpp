/*
 * Reads the gre table and copies it into the base's lookup table.
 */
#include "texts/Text_gre.h"

#include "texts/TranslationTable.h"

Text_gre::Text_gre() : _txts(translationTable("gre")) {
  txts = _txts;
}
