/*
 * Parses a language's built-in JSON into a lookup table, turning each entry into a text or a word
 * pair by its shape.
 */
#include "texts/TranslationTable.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

std::vector<std::string> wordList(const nlohmann::json& words) {
  std::vector<std::string> list;
  for (const auto& word : words)
    list.push_back(word.get<std::string>());
  return list;
}

TextValue valueOf(const std::string& key, const nlohmann::json& value) {
  if (value.is_string())
    return value.get<std::string>();
  if (value.is_array() && value.size() == 2 && value[0].is_array() && value[1].is_array())
    return WordPair{wordList(value[0]), wordList(value[1])};
  // Not a JSON library exception, so it passes the catch in translationTable without the language
  // id being added.
  throw std::runtime_error("translation table: " + key + " is neither a text nor a pair of word lists");
}

} // namespace

TextTable translationTable(std::string_view id) {
  TextTable table;
  const std::string_view file = translationTableFile(id);
  // Must come before the parse, which throws on empty input.
  if (file.empty())
    return table;
  try {
    const nlohmann::json entries = nlohmann::json::parse(file);
    for (const auto& [key, value] : entries.items())
      table.emplace(key, valueOf(key, value));
  } catch (const nlohmann::json::exception& error) {
    // Also reached when a word in a list is not a string, since get throws a type error.
    throw std::runtime_error("translation table " + std::string(id) + ": " + error.what());
  }
  return table;
}
