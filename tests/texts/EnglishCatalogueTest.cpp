/*
 * Checks the English catalogue, whose values are either a text or a pair of name words, against
 * the sizes and forms expected of it. The expected gene entries are derived from allGeneKeys(), so
 * a gene added there also needs its title, description and word pair here, and a tip if it has a
 * skill of its own. Other tests hold fixed lists of keys, limits and exact totals, which have to
 * be updated together with the catalogue. The small helpers at the top measure texts for all of
 * them.
 */
#include "texts/EnglishCatalogue.h"

#include "GeneKeys.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Counts UTF-8 characters, not bytes: a byte of the form 10xxxxxx continues the character before
// it. An "é" is C3 A9, of which only C3 is counted, giving 1.
std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const unsigned char byte : text) {
    count += (byte & 0xC0) != 0x80;
  }
  return count;
}

std::size_t lines(const std::string& text) {
  // An empty text has one line, and a newline at the very end opens another.
  return 1 + std::count(text.begin(), text.end(), '\n');
}

std::size_t words(const std::string& text) {
  std::size_t count = 0;
  bool inWord = false;
  for (const char c : text) {
    // A word is counted where it starts, so several spaces in a row do not add any. Only the space
    // separates; two words joined by a newline count as one.
    count += !inWord && c != ' ';
    inWord = c != ' ';
  }
  return count;
}

// The key must exist and hold a text: a missing key or a word pair throws. Tests assert the key
// first where the failure should name it.
const std::string& textAt(const std::string& key) {
  const TextValue& value = englishCatalogue().at(key);
  return std::get<std::string>(value);
}

const char* const continents[] = {"europe", "africa", "asia", "samerica", "ocean", "namerica"};

// Builds one tutorial key and 6 * 4 * 5 others, 121 in all. The first digit is the cup and the
// second the fight, so the list runs from "europe11_enemyName" to "namerica45_enemyName".
std::vector<std::string> enemyNameKeys() {
  std::vector<std::string> keys{"tutorial_enemyName"};
  for (const char* continent : continents) {
    for (int cup = 1; cup <= 4; ++cup) {
      for (int fight = 1; fight <= 5; ++fight) {
        keys.push_back(continent + std::to_string(cup) + std::to_string(fight) + "_enemyName");
      }
    }
  }
  return keys;
}

// The game adds the save errors and the first-shop tip for a heal in stock.
TEST(EnglishCatalogue, HoldsItsEntriesAndTheSaveErrors) {
  std::size_t texts = 0;
  std::size_t pairs = 0;
  for (const auto& [key, value] : englishCatalogue()) {
    (std::holds_alternative<WordPair>(value) ? pairs : texts) += 1;
  }
  // The totals are exact: 288 pairs and 974 texts. Any entry added or removed has to be matched
  // here.
  EXPECT_EQ(pairs, 288u);
  EXPECT_EQ(texts, 971u + 3u);
  EXPECT_TRUE(englishCatalogue().contains("nosave"));
  EXPECT_TRUE(englishCatalogue().contains("saveFailed"));
  EXPECT_TRUE(englishCatalogue().contains("tut_clickUseHeal"));
}

TEST(EnglishCatalogue, WordPairsAreExactlyTheGeneNameWords) {
  std::set<std::string> expected;
  for (const auto& table : allGeneKeys()) {
    for (const GeneKey& gene : table) {
      expected.insert(std::string(gene.key) + "_name");
    }
  }
  std::set<std::string> pairs;
  for (const auto& [key, value] : englishCatalogue()) {
    if (std::holds_alternative<WordPair>(value)) {
      pairs.insert(key);
    }
  }
  // Comparing the sets fails in both directions, for a gene without a pair and for a pair that
  // belongs to no gene.
  EXPECT_EQ(pairs, expected);
}

TEST(EnglishCatalogue, EveryGeneHasItsTexts) {
  for (const auto& table : allGeneKeys()) {
    for (const GeneKey& gene : table) {
      const std::string key = gene.key;
      // Ends the test at the first gene without a title, because textAt would throw on it without
      // showing the key.
      ASSERT_TRUE(englishCatalogue().contains(key)) << key;
      const std::string& title = textAt(key);
      EXPECT_LE(characters(title), 20u) << key;
      EXPECT_TRUE(words(title) >= 1 && words(title) <= 3) << key;

      const std::string& desc = textAt(key + "_desc");
      EXPECT_LE(lines(desc), 3u) << key;
      const bool endsActive = desc.ends_with("\nActive skill");
      // The closing line and the mana cost must agree both ways: a gene that costs mana has the
      // line, and one that costs none must not have it.
      EXPECT_EQ(endsActive, gene.mana > 0) << key;

      // A gene without a skill of its own must not have a tip either, so a leftover entry fails as
      // well.
      EXPECT_EQ(englishCatalogue().contains(key + "_txt"), gene.ownSkill) << key;
      if (gene.ownSkill) {
        const std::string& tip = textAt(key + "_txt");
        EXPECT_EQ(lines(tip), 2u) << key;
        // For a cost of 3 the tip must end with a line "Cost: 3 mana". As it has exactly two
        // lines, one line of description stands before it.
        EXPECT_TRUE(tip.ends_with("\nCost: " + std::to_string(gene.mana) + " mana")) << key;
      }
    }
  }
}

TEST(EnglishCatalogue, SharedSpecialSkillsHaveTheirTexts) {
  const char* const keys[] = {"special_heal",
                              "special_heal_30_txt",
                              "special_heal_50_txt",
                              "special_heal_100_txt",
                              "special_armstun",
                              "special_armstun1_txt",
                              "special_armstun2_txt",
                              "special_armstun3_txt",
                              "special_buffdefbuffatt",
                              "special_buffdefbuffatt_30_txt",
                              "special_buffdefbuffatt_50_txt",
                              "special_buffdefbuffatt_80_txt"};
  for (const char* key : keys) {
    EXPECT_TRUE(englishCatalogue().contains(key)) << key;
  }
}

TEST(EnglishCatalogue, NameWordListSizes) {
  std::size_t emptyFirst = 0;
  std::size_t emptySecond = 0;
  std::size_t emptyBoth = 0;
  for (const auto& [key, value] : englishCatalogue()) {
    if (const auto* pair = std::get_if<WordPair>(&value)) {
      // These limits are in bytes, unlike the titles, which are measured in characters.
      EXPECT_LE((*pair)[0].size(), 14u) << key;
      EXPECT_LE((*pair)[1].size(), 14u) << key;
      emptyFirst += (*pair)[0].empty();
      emptySecond += (*pair)[1].empty();
      emptyBoth += (*pair)[0].empty() && (*pair)[1].empty();
    }
  }
  // Pairs empty in both halves are counted in all three totals. So 35 - 32 = 3 lack only the first
  // word, 56 - 32 = 24 lack only the second, and 288 - 59 = 229 have both.
  EXPECT_EQ(emptyFirst, 35u);
  EXPECT_EQ(emptySecond, 56u);
  EXPECT_EQ(emptyBoth, 32u);

  struct Case {
    const char* key;
    std::size_t opening;
    std::size_t closing;
  };
  // The base heads have their exact lengths checked as well, so a changed word fails here even
  // when it stays within the limit, unless its length is the same.
  const Case baseHeads[] = {
      {"dog_head_basic_name", 13, 12},
      {"cat_head_basic_name", 14, 14},
      {"rat_head_basic_name", 10, 8},
      {"turtle_head_basic_name", 13, 9},
  };
  for (const Case& c : baseHeads) {
    const auto& pair = std::get<WordPair>(englishCatalogue().at(c.key));
    EXPECT_EQ(pair[0].size(), c.opening) << c.key;
    EXPECT_EQ(pair[1].size(), c.closing) << c.key;
  }
}

TEST(EnglishCatalogue, BaseGenesBesideTheHeadAndTurtleSpecialsGiveNoWords) {
  for (const auto& table : allGeneKeys()) {
    for (const GeneKey& gene : table) {
      const std::string key = gene.key;
      // A gene is silent when its key starts with "turtle_special_", or when it ends with "_basic"
      // and is no head. "dog_head_basic" therefore must give at least one word.
      const bool silent =
          key.starts_with("turtle_special_") || (key.ends_with("_basic") && key.find("_head_") == std::string::npos);
      const auto& pair = std::get<WordPair>(englishCatalogue().at(key + "_name"));
      // Tested as an equality, so a silent gene with a word fails just like another gene with
      // none.
      EXPECT_EQ(pair[0].empty() && pair[1].empty(), silent) << key;
    }
  }
}

TEST(EnglishCatalogue, EnemyNamesAreDistinctAndShort) {
  std::set<std::string> names;
  for (const std::string& key : enemyNameKeys()) {
    ASSERT_TRUE(englishCatalogue().contains(key)) << key;
    const std::string& name = textAt(key);
    EXPECT_LE(characters(name), 25u) << key;
    EXPECT_TRUE(words(name) >= 1 && words(name) <= 3) << key;
    names.insert(name);
  }
  // One name for each of the 121 keys; a name used twice would leave the set with only 120.
  EXPECT_EQ(names.size(), 121u);
}

TEST(EnglishCatalogue, TextsHaveTheirForms) {
  struct Case {
    const char* key;
    std::size_t maxCharacters;
  };
  const Case cases[] = {
      {"tut_firstBattle_useButton", 77},
      {"tut_firstBattle_useRefresh", 77},
      {"tut_lowHp_clickShop", 77},
      {"tut_slot_clickShop", 77},
      {"tut_youCanRefresh", 77},
      {"tut_selectTournament", 77},
      {"tut_clickLab", 77},
      {"tut_pvp", 77},
      {"tut_challenges", 77},
      {"tut_clickGenes", 77},
      {"tut_clickNew", 77},
      {"tut_clickGene", 77},
      {"tut_clickMutate", 77},
      {"tut_clickPlay", 77},
      {"tut_clickSupport", 77},
      {"tut_changeLook", 77},
      {"tut_stimpack_clickShop", 77},
      {"tut_upgradeGene", 77},
      {"tut_clickBuyAndUseHeal", 77},
      {"tut_clickUseHeal", 77},
      {"tut_clickBuyAndUse", 77},
      {"tut_clickUse", 77},
      {"tut_clickYes", 77},
      {"dog_info", 68},
      {"cat_info", 68},
      {"rat_info", 68},
      {"turtle_info", 68},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(englishCatalogue().contains(c.key)) << c.key;
    // A newline counts as a character too, so breaking a text into more lines uses up its limit.
    EXPECT_LE(characters(textAt(c.key)), c.maxCharacters) << c.key;
  }
}

TEST(EnglishCatalogue, TwinKeysShareTheirText) {
  struct Case {
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"btn_tolab", "btn_tolabmap"},
      {"tut_clickNew", "tut_clickGene"},
      {"tut_firstBattle_useRefresh", "refreshbtn_txt"},
  };
  for (const Case& c : cases) {
    // The two keys are separate entries, so a change to one text has to be made to its twin as
    // well.
    EXPECT_EQ(textAt(c.first), textAt(c.second)) << c.first;
  }
}

TEST(EnglishCatalogue, OnlyTheTwoBlanksAreSpaces) {
  std::set<std::string> blanks;
  for (const auto& [key, value] : englishCatalogue()) {
    // Word pairs are passed over, since their halves may be empty. A text may not be: a blank one
    // holds a single space, and just the two keys below may do so.
    if (const auto* text = std::get_if<std::string>(&value)) {
      EXPECT_FALSE(text->empty()) << key;
      if (*text == " ") {
        blanks.insert(key);
      }
    }
  }
  EXPECT_EQ(blanks, (std::set<std::string>{"tut_textLab", "blankText"}));
}

} // namespace
