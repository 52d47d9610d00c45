#pragma once

#include "texts/Text.h"

#include <string_view>

// The translation tables are data: one JSON object per language (texts/tables/<id>.json), built into the game.
// Its keys stand in the English catalogue's order; a value is a text or, for a gene's name words, an array of
// two arrays of words.

// The table file of the language `id` as it was built in; empty when the language has no file.
std::string_view translationTableFile(std::string_view id);
// The own table of the language `id`, read afresh from its file; empty (every key shows English) when there is
// none. A file that is not such an object is a fault of the build and throws std::runtime_error.
TextTable translationTable(std::string_view id);
