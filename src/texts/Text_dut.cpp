/*
 * Reads the dut table and copies it into the base's lookup table.
 */
#include "texts/Text_dut.h"

#include "texts/TranslationTable.h"

Text_dut::Text_dut() : _txts(translationTable("dut")) {
  txts = _txts;
}
