/*
 * Reads the rom table and copies it into the base's lookup table.
 */
#include "texts/Text_rom.h"

#include "texts/TranslationTable.h"

Text_rom::Text_rom() : _txts(translationTable("rom")) {
  txts = _txts;
}
