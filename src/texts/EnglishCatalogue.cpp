/*
 * Builds the shared English table on first use by letting each group of texts add its entries.
 * addEntry throws on a repeated key, so a clash shows up at once instead of hiding one of the
 * texts.
 */
#include "texts/EnglishCatalogue.h"

#include "texts/EnglishCatalogueParts.h"

#include <stdexcept>

namespace {

// "a|b" gives two words and "a|" gives "a" and an empty word, but empty text gives no words at
// all.
std::vector<std::string> splitWords(const char* written) {
  std::vector<std::string> words;
  const std::string all = written;
  if (all.empty()) {
    return words;
  }
  std::size_t start = 0;
  for (std::size_t bar = all.find('|'); bar != std::string::npos; bar = all.find('|', start)) {
    words.push_back(all.substr(start, bar - start));
    start = bar + 1;
  }
  words.push_back(all.substr(start));
  return words;
}

} // namespace

void addEntry(TextTable& table, const std::string& key, TextValue value) {
  if (!table.emplace(key, std::move(value)).second) {
    throw std::logic_error("text key written twice: " + key);
  }
}

void addGeneTexts(TextTable& table, std::span<const GeneTexts> genes) {
  // A key "x" yields x, x_desc and x_name, plus x_txt only when the gene has a tip.
  for (const GeneTexts& gene : genes) {
    const std::string key = gene.key;
    addEntry(table, key, std::string(gene.title));
    addEntry(table, key + "_desc", std::string(gene.desc));
    addEntry(table, key + "_name", WordPair{splitWords(gene.openingWords), splitWords(gene.closingWords)});
    if (gene.tip) {
      addEntry(table, key + "_txt", std::string(gene.tip));
    }
  }
}

const TextTable& englishCatalogue() {
  static const TextTable catalogue = [] {
    TextTable table;
    addInterfaceTexts(table);
    addDogTexts(table);
    addCatTexts(table);
    addRatTexts(table);
    addTurtleTexts(table);
    addEnemyNames(table);
    return table;
  }();
  return catalogue;
}
