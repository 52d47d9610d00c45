/*
 * Reads the tag table and copies it into the base's lookup table.
 */
#include "texts/Text_tag.h"

#include "texts/TranslationTable.h"

Text_tag::Text_tag() : _txts(translationTable("tag")) {
  txts = _txts;
}
