/*
 * Resolves a text key to a value through two tables. A hit in the language's own table ends the
 * search, even if its text is empty: that gives the blank entry, not the English wording.
 */
#include "texts/Text.h"

#include "texts/EnglishCatalogue.h"

namespace {

// A table's answer for a value it holds: a pair as it stands, an empty text as the table's blank entry.
const TextValue& answer(const TextValue& value, const TextTable& table, const TextTable& english) {
  if (const auto* text = std::get_if<std::string>(&value); text && text->empty()) {
    const auto blank = table.find("blankText");
    // The table's own blankText comes first; at() throws std::out_of_range if English lacks one
    // too.
    return blank != table.end() ? blank->second : english.at("blankText");
  }
  return value;
}

} // namespace

Text::Text() : txtsOriginal(englishCatalogue()) {}

const TextValue& Text::getText(const std::string& id) const {
  if (const auto own = txts.find(id); own != txts.end()) {
    return answer(own->second, txts, txtsOriginal);
  }
  if (const auto english = txtsOriginal.find(id); english != txtsOriginal.end()) {
    return answer(english->second, txtsOriginal, txtsOriginal);
  }
  return txtsOriginal.at("noText");
}

const std::string& Text::text(const std::string& id) const {
  // Static, so the reference returned for a word pair stays valid after the call.
  static const std::string none;
  const auto* found = std::get_if<std::string>(&getText(id));
  return found ? *found : none;
}

const WordPair& Text::words(const std::string& id) const {
  static const WordPair none;
  const auto* found = std::get_if<WordPair>(&getText(id));
  return found ? *found : none;
}
