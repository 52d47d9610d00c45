// The five translation tables as the game builds them in: their keys, the shape and the numbers of their texts,
// the lookup through them and the fonts that draw them. Every test runs over each table whose file is there.
#include "GeneKeys.h"
#include "game/Languages.h"
#include "texts/EnglishCatalogue.h"
#include "texts/TranslationTable.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The suite at the end runs once per id, and a table file whose name without its extension is not
// listed here fails EveryTableFileOfTheSourceIsBuiltIn, so a new table needs its id added.
const char* const kTranslations[] = {"rom", "tag", "dut", "gre", "vie"};

// The table file as built in, in its own key order.
nlohmann::ordered_json tableFile(const std::string& id) {
  // ordered_json keeps keys as the file lists them, where plain json would sort them and hide a
  // wrong order from the key order test. parse() throws on empty text, so SetUp() checks for that
  // first.
  return nlohmann::ordered_json::parse(translationTableFile(id));
}

struct KeyLine {
  std::string key;
  bool pair;
};

// The keys every table holds, in the English catalogue's order; "[pair]" marks the gene name words.
std::vector<KeyLine> keyList() {
  // KORVAXA_SOURCE must be set to the root of the source tree, since a path cannot be made from
  // the null pointer getenv() gives for an unset variable.
  std::ifstream file(fs::path(std::getenv("KORVAXA_SOURCE")) / "tests/fixtures/translation-keys.txt");
  std::vector<KeyLine> keys;
  for (std::string line; std::getline(file, line);) {
    const auto space = line.find(' ');
    // A line without a space is all key, as substr(0, npos) takes the whole line. The npos test
    // must come first because substr(npos) throws. "dog_head_basic_name [pair]" splits into the
    // key and " [pair]", space included.
    keys.push_back({line.substr(0, space), space != std::string::npos && line.substr(space) == " [pair]"});
  }
  return keys;
}

bool excludedFamily(const std::string& key) {
  for (const char* prefix : {"rat_", "turtle_", "dog_special_", "cat_special_", "special_"})
    if (key.starts_with(prefix))
      return true;
  return key == "tut_challenges";
}

// The dog's and the cat's ordinary genes, from their gene tables.
std::vector<GeneKey> normalGenes() {
  std::vector<GeneKey> genes;
  const auto tables = allGeneKeys();
  // The first two tables are taken as the dog's and the cat's, so this relies on the order
  // allGeneKeys() returns.
  for (std::size_t creature = 0; creature < 2; ++creature)
    for (const GeneKey& gene : tables[creature])
      if (gene.key.find("_special_") == std::string::npos)
        genes.push_back(gene);
  return genes;
}

const char* const kShopItems[] = {"defbuff",       "heal",     "cure",       "curse",    "bersbuff", "spikebuff",
                                  "random_skills", "slotrand", "moreenergy", "stimpack", "battery"};

// The keys the family rules give: the English catalogue's keys less the rat's, the turtle's, the special genes',
// the special skills', the save errors' and the first-shop tip for a heal in stock, and the keys the catalogue lacks.
std::set<std::string> familyKeys() {
  // A set, so a key that is both in the catalogue and in a list below counts once, and the
  // comparison with the fixture ignores order.
  std::set<std::string> keys;
  for (const auto& [key, value] : englishCatalogue())
    if (!excludedFamily(key) && key != "nosave" && key != "saveFailed" && key != "tut_clickUseHeal")
      keys.insert(key);
  for (const char* key : {"tut_welcome", "tut_firstTime_clickShop", "tut_slot_clickLabCatShop", "tut_selectSlot",
                          "tut_selectStimpack", "defence", "nomoney", "nogems", "ui_spikebuff", "ui_spikebuff_desc"})
    keys.insert(key);
  for (const char* item : kShopItems)
    keys.insert(std::string("ui_") + item + "_txt");
  for (const GeneKey& gene : normalGenes())
    keys.insert(gene.key + "_txt");
  return keys;
}

// The keys whose value is the empty text: those empty in the game's design, shown as the table's blank.
std::set<std::string> emptyKeys() {
  std::set<std::string> keys{"tut_welcome", "ui_spikebuff", "ui_spikebuff_desc", "ui_spikebuff_txt"};
  for (const GeneKey& gene : normalGenes())
    if (!gene.ownSkill)
      keys.insert(gene.key + "_txt");
  return keys;
}

const TextValue& english(const std::string& key) {
  return englishCatalogue().at(key);
}

// Runs of digits, compared as a sorted list so a translation may move numbers within the sentence
// but not drop, repeat or change one. "3 turns, 1.5 damage" gives 1, 3 and 5, so a decimal comma
// in place of the point makes no difference.
std::vector<std::string> numbersIn(const std::string& text) {
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < text.size();) {
    // isdigit() is undefined for negative values, which UTF-8 bytes from 0x80 up become where char
    // is signed.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      ++i;
    numbers.push_back(text.substr(start, i - start));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Decodes UTF-8 by the length the lead byte announces. U+021B is stored as C8 9B: C8 means two
// bytes and leaves 8 after masking, then 8 << 6 joined with 1B gives 21B.
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    // The bound on i + k keeps a sequence cut short at the end of the text from being read past
    // it.
    for (int k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

// Every text of a value: the text itself, or each word of a pair.
std::vector<std::string> textsOf(const nlohmann::ordered_json& value) {
  if (value.is_string())
    return {value.get<std::string>()};
  std::vector<std::string> texts;
  for (const auto& list : value)
    for (const auto& word : list)
      texts.push_back(word.get<std::string>());
  return texts;
}

// The same flattening for a catalogue value, so the font test can run one loop over the table and
// over English; the first list's words come before the second's.
std::vector<std::string> textsOf(const TextValue& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    return {*text};
  const WordPair& pair = std::get<WordPair>(value);
  std::vector<std::string> texts = pair[0];
  texts.insert(texts.end(), pair[1].begin(), pair[1].end());
  return texts;
}

std::string hex(char32_t point) {
  std::ostringstream out;
  // The cast makes the stream print a number, as C++20 deletes the output of char32_t to a char
  // stream.
  out << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(point);
  return out.str();
}

class TranslationTable : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    id = GetParam();
    // Skipping in SetUp() keeps the test body from running, so the tests may use `file` as a
    // parsed table without checking it.
    if (translationTableFile(id).empty())
      GTEST_SKIP() << "no table file for " << id << " yet";
    file = tableFile(id);
  }

  std::string id;
  nlohmann::ordered_json file;
};

TEST(TranslationKeys, TheKeyListIsTheFamiliesOfTheTables) {
  const std::vector<KeyLine> list = keyList();
  std::set<std::string> listed;
  for (const KeyLine& line : list) {
    EXPECT_TRUE(listed.insert(line.key).second) << line.key << " listed twice";
    // The _name test comes first so that english() is not asked for keys the catalogue may lack.
    // The variant check is needed too, as a key may end in _name and hold a plain text.
    EXPECT_EQ(line.pair, line.key.ends_with("_name") && std::holds_alternative<WordPair>(english(line.key)))
        << line.key;
  }
  // The counts are fixed because the set comparison alone would still pass if a key vanished from
  // the fixture and from the catalogue together.
  EXPECT_EQ(list.size(), 696u);
  EXPECT_EQ(listed, familyKeys());
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const KeyLine& line) { return line.pair; }), 106);
}

TEST(TranslationKeys, EveryTableFileOfTheSourceIsBuiltIn) {
  const fs::path folder = fs::path(std::getenv("KORVAXA_SOURCE")) / "src/texts/tables";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string id = entry.path().stem().string();
    EXPECT_TRUE(std::find(std::begin(kTranslations), std::end(kTranslations), id) != std::end(kTranslations))
        << entry.path() << " is no translation of the game";
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(translationTableFile(id), bytes) << id << " is built in as it stands";
    ++files;
  }
  // Without a floor an empty folder would pass. It is below five, as a table may still be missing
  // and its tests skipped.
  EXPECT_GE(files, 3);
}

TEST_P(TranslationTable, HoldsExactlyTheKeysInTheCataloguesOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : file.items())
    keys.push_back(key);
  std::vector<std::string> expected;
  for (const KeyLine& line : keyList())
    expected.push_back(line.key);
  EXPECT_EQ(keys, expected);
  for (const std::string& key : keys)
    EXPECT_FALSE(excludedFamily(key)) << key;
}

TEST_P(TranslationTable, NameWordsArePairsOfTheEnglishSizes) {
  for (const KeyLine& line : keyList()) {
    const auto& value = file.at(line.key);
    if (!line.pair) {
      EXPECT_TRUE(value.is_string()) << line.key;
      continue;
    }
    // An ASSERT, since the indexing below needs an array of two; it ends the test for this table
    // at the first bad value.
    ASSERT_TRUE(value.is_array() && value.size() == 2) << line.key;
    const WordPair& words = std::get<WordPair>(english(line.key));
    for (std::size_t list = 0; list < 2; ++list) {
      ASSERT_TRUE(value[list].is_array()) << line.key;
      // Romanian leaves the opening words of the lacerating claws out.
      const bool romanianGap = id == "rom" && line.key == "dog_arm_laceratedWounds_name" && list == 0;
      EXPECT_EQ(value[list].size(), romanianGap ? 0 : words[list].size()) << line.key << " list " << list + 1;
      for (const auto& word : value[list])
        EXPECT_TRUE(word.is_string() && !word.get<std::string>().empty()) << line.key;
    }
  }
  // Equal sizes alone would accept empty lists if English had them, so the basic heads are checked
  // to have words in both.
  for (const char* head : {"dog_head_basic_name", "cat_head_basic_name"}) {
    EXPECT_FALSE(file.at(head)[0].empty()) << head;
    EXPECT_FALSE(file.at(head)[1].empty()) << head;
  }
}

TEST_P(TranslationTable, TextsKeepTheNumbersAndLineBreaksOfEnglish) {
  for (const auto& [key, value] : file.items()) {
    if (!value.is_string())
      continue;
    const std::string text = value.get<std::string>();
    // Tabs and carriage returns count as control characters here; the line feed is the one code
    // point below 0x20 allowed.
    for (const char32_t point : codePoints(text))
      EXPECT_TRUE(point >= 0x20 || point == '\n') << key << " holds the control character " << hex(point);
    // Keys outside the catalogue have no English text to compare with, so the control character
    // check is all they get here.
    const auto found = englishCatalogue().find(key);
    if (found == englishCatalogue().end())
      continue;
    const std::string& original = std::get<std::string>(found->second);
    EXPECT_EQ(numbersIn(text), numbersIn(original)) << key << ": " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(original.begin(), original.end(), '\n'))
        << key << ": " << text;
    // The count alone would not tell a leading break from one further on.
    EXPECT_EQ(text.starts_with('\n'), original.starts_with('\n')) << key;
  }
}

TEST_P(TranslationTable, EmptyAndFixedValuesStandWhereTheGameWantsThem) {
  const std::set<std::string> empty = emptyKeys();
  // Four fixed keys and the 43 tips of genes without ownSkill. A key in both groups would lower
  // the sum, since the set folds repeats.
  EXPECT_EQ(empty.size(), 4u + 43u);
  for (const auto& [key, value] : file.items()) {
    if (value.is_string()) {
      EXPECT_EQ(value.get<std::string>().empty(), empty.contains(key)) << key << ": " << value;
    }
  }
  EXPECT_EQ(file.at("blankText"), " ");
  EXPECT_EQ(file.at("tut_textLab"), " ");
  EXPECT_EQ(file.at("rate1"), std::get<std::string>(english("rate1")));
  EXPECT_EQ(file.at("rate2"), std::get<std::string>(english("rate2")));
  const std::string noText = file.at("noText");
  // The tag and vie tables must word this text themselves; the other three must keep "no text" as
  // it stands.
  const bool ownWords = id == "tag" || id == "vie";
  EXPECT_EQ(noText == "no text", !ownWords) << noText;
  EXPECT_FALSE(noText.empty());
}

TEST_P(TranslationTable, LooksUpItsOwnTextsAndEnglishForTheRest) {
  const auto table = makeTextTable(id);
  ASSERT_NE(table, nullptr);
  const auto textOf = [&](const std::string& key) { return table->text(key); };
  struct Case {
    const char* rule;
    const char* key;
    const char* expected; // null: the table's own value
  };
  const Case cases[] = {
      {"a button caption is the table's", "btn_play", nullptr},
      {"a dog gene's title is the table's", "dog_head_sharpTeeth", nullptr},
      {"a cat gene's description is the table's", "cat_tail_fireTail_desc", nullptr},
      {"an enemy name is the table's", "europe11_enemyName", nullptr},
      {"the rat shows in English", "rat_name", "Rat"},
      {"the turtle shows in English", "turtle_info",
       "Slow but sturdy, the turtle hides in its shell and outlasts all."},
      {"a dog special gene shows in English", "dog_special_tail_monkey", "Monkey Tail"},
      {"a special skill shows in English", "special_heal", "Special Healing"},
      {"the challenges tip shows in English", "tut_challenges", "Challenges are open! Beat them to climb the ranks."},
      {"an empty value shows one space, not English", "ui_spikebuff", " "},
      {"a passive gene's empty tip shows one space", "dog_head_strongBite_txt", " "},
      {"a key no table holds gives the English no text", "no_such_key", "no text"},
      {"the empty key gives the English no text", "", "no text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(textOf(c.key), c.expected ? std::string(c.expected) : file.at(c.key).get<std::string>()) << c.rule;
  // Called with no key, the table gives its own noText, while an unknown key above gives the
  // English one; for tag and vie the two differ.
  EXPECT_EQ(std::get<std::string>(table->getText()), file.at("noText").get<std::string>());
  const WordPair& head = table->words("dog_head_basic_name");
  EXPECT_EQ(head[0], file.at("dog_head_basic_name")[0].get<std::vector<std::string>>());
  // Addresses are compared, since equal words would not show that both calls return the same
  // stored pair.
  EXPECT_EQ(&head, &table->words("dog_head_basic_name")) << "the same pair on every call";
  EXPECT_EQ(table->words("rat_head_basic_name"), std::get<WordPair>(english("rat_head_basic_name")));
}

// Each language's own letters in the form its font and its readers expect.
TEST_P(TranslationTable, WritesItsLettersInTheirPrecomposedForms) {
  struct Case {
    const char* id;
    char32_t from;
    char32_t to;
    const char* why;
  };
  // Ranges include both ends, so 0x0218 to 0x021B covers four letters. An id without a row, such
  // as dut, has nothing checked in this test.
  const Case cases[] = {
      {"rom", 0x0218, 0x021B, "s and t take the cedilla, not the comma below"},
      {"vie", 0x0300, 0x036F, "letters are precomposed, never combining marks"},
      {"gre", 0x0300, 0x036F, "letters are precomposed, never combining marks"},
      {"tag", 0x0080, 0x10FFFF, "plain ASCII"},
  };
  for (const Case& c : cases) {
    if (id != c.id)
      continue;
    for (const auto& [key, value] : file.items())
      for (const std::string& text : textsOf(value))
        for (const char32_t point : codePoints(text))
          EXPECT_FALSE(point >= c.from && point <= c.to) << key << " holds " << hex(point) << ": " << c.why;
  }
}

// Every text under a language, the English fallbacks included, is drawn in the language's font.
TEST_P(TranslationTable, ItsFontCarriesEveryCharacterOfTheTableAndOfEnglish) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  // fontFamilyOf() must hold a family for each id of the suite, as its result is dereferenced
  // here.
  const fs::path font = fs::path(std::getenv("KORVAXA_ASSETS")) / "fonts" / (*fontFamilyOf(id) + ".ttf");
  TTF_Font* face = TTF_OpenFont(font.c_str(), 20);
  ASSERT_NE(face, nullptr) << font << ": " << TTF_GetError();
  std::set<char32_t> points;
  for (const auto& [key, value] : file.items())
    for (const std::string& text : textsOf(value))
      for (const char32_t point : codePoints(text))
        points.insert(point);
  for (const auto& [key, value] : englishCatalogue())
    for (const std::string& text : textsOf(value))
      for (const char32_t point : codePoints(text))
        points.insert(point);
  points.erase('\n');
  for (const char32_t point : points)
    EXPECT_TRUE(TTF_GlyphIsProvided32(face, point)) << font.filename() << " lacks " << hex(point);
  TTF_CloseFont(face);
  TTF_Quit();
}

// The last argument names the cases by id, so a failure ends in /rom instead of /0; test names
// allow letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TranslationTable, ::testing::ValuesIn(kTranslations),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
