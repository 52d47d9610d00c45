#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

// The words that can open and close a generated creature name.
using WordPair = std::array<std::vector<std::string>, 2>;
using TextValue = std::variant<std::string, WordPair>;
using TextTable = std::unordered_map<std::string, TextValue>;

// Base of every text table: the language's own entries first, then the English catalogue key by key, then
// the English "no text".
class Text {
public:
  Text();
  virtual ~Text() = default;

  const TextValue& getText(const std::string& id = "noText") const;
  // The text of a key that holds a text ("" for a word pair, which callers never ask this for).
  const std::string& text(const std::string& id) const;
  // The word pair of a gene's name-word key (two empty lists for a key that holds a text).
  const WordPair& words(const std::string& id) const;

protected:
  TextTable txts;
  const TextTable& txtsOriginal;
};
