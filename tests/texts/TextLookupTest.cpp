/*
 * Checks how a text table answers a key: from its own entries first, then from the English
 * catalogue, and at last with a "no text" wording. The tests ask either Text_eng or a small table
 * filled by translation(), and textOf() turns each answer into a string that can be compared. Some
 * tests compare addresses instead of contents, because callers get references into the tables. The
 * last test runs the same questions through the seventeen language classes.
 */
#include "texts/Text_cha.h"
#include "texts/Text_dut.h"
#include "texts/Text_eng.h"
#include "texts/Text_fre.h"
#include "texts/Text_gre.h"
#include "texts/Text_hin.h"
#include "texts/Text_ind.h"
#include "texts/Text_ita.h"
#include "texts/Text_pol.h"
#include "texts/Text_por.h"
#include "texts/Text_rom.h"
#include "texts/Text_rus.h"
#include "texts/Text_spa.h"
#include "texts/Text_tag.h"
#include "texts/Text_tha.h"
#include "texts/Text_ukr.h"
#include "texts/Text_vie.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A language table of the test's own making.
class TableUnderTest : public Text {
public:
  // The given entries replace whatever the base class put in txts, while txtsOriginal stays
  // untouched, so a key missing here can still be answered in English.
  explicit TableUnderTest(TextTable own) { txts = std::move(own); }
  const TextTable& english() const { return txtsOriginal; }
};

// Each entry sets up one rule: a plain translation, an empty value, a blank of its own, a "no
// text" of its own and a word pair. The blank is "~" and not a space, so that a test can tell it
// from the English one.
TableUnderTest translation() {
  return TableUnderTest({{"attack", std::string("ATAQUE")},
                         {"btn_back", std::string("")},
                         {"blankText", std::string("~")},
                         {"noText", std::string("sin texto")},
                         {"dog_head_basic_name", WordPair{{{"Peludo"}, {"Perro"}}}}});
}

// A word pair gives a marker instead of the exception std::get would throw, so a wrong kind shows
// up as a readable mismatch.
std::string textOf(const TextValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : "<a word pair>";
}

TEST(TextLookup, EnglishTableAnswersFromTheCatalogue) {
  struct Case {
    const char* rule;
    const char* key;
    const char* expected;
  };
  // Keys must match exactly: "attack" finds "ATTACK", but the key "ATTACK" finds nothing. A miss
  // is answered with a wording and not with an error.
  const Case cases[] = {
      {"a battle word", "attack", "ATTACK"},
      {"a button caption", "btn_back", "BACK"},
      {"the empty key is no key", "", "no text"},
      {"an unknown key", "btn_nothing", "no text"},
      {"keys are case-sensitive", "ATTACK", "no text"},
      {"the save error has its text", "nosave", "The saved game could not be read."},
      {"a failed save has its text", "saveFailed",
       "Progress could not be saved. Check the free space and the game's data folder."},
  };
  const Text_eng english;
  for (const Case& c : cases) {
    EXPECT_EQ(textOf(english.getText(c.key)), c.expected) << c.rule;
  }
  // Asking without a key gives the same wording as a miss.
  EXPECT_EQ(textOf(english.getText()), "no text");
}

TEST(TextLookup, TranslationFallsBackKeyByKey) {
  struct Case {
    const char* rule;
    const char* key;
    const char* expected;
  };
  // "btn_back" is present but empty, so it gives "~" and never reaches the English "BACK";
  // "turtle_name" is absent and does reach English. A key missing from both gives the English "no
  // text", although this table has "sin texto".
  const Case cases[] = {
      {"the table's own entry wins", "attack", "ATAQUE"},
      {"an empty own value gives the table's blank, not English", "btn_back", "~"},
      {"a key the table lacks gives its English text", "turtle_name", "Turtle"},
      {"a key no table holds gives the English no text", "rat_nothing", "no text"},
      {"the empty key gives the English no text", "", "no text"},
      {"the key noText gives the table's own wording", "noText", "sin texto"},
  };
  const TableUnderTest table = translation();
  for (const Case& c : cases) {
    EXPECT_EQ(textOf(table.getText(c.key)), c.expected) << c.rule;
  }
  // The call without an argument differs from the empty key above: it gives the table's own "sin
  // texto", where "" gives the English wording.
  EXPECT_EQ(textOf(table.getText()), "sin texto");
}

TEST(TextLookup, EmptyValueWithoutBlankEntryGivesTheEnglishBlank) {
  // With neither a value nor a blankText entry of its own, the table must give the English blank,
  // a single space, and not the English caption of the button.
  const TableUnderTest table({{"btn_play", std::string("")}});
  EXPECT_EQ(textOf(table.getText("btn_play")), " ");
}

TEST(TextLookup, WordPairIsTheTablesOwnArray) {
  const Text_eng english;
  const TextValue& first = english.getText("dog_head_basic_name");
  ASSERT_TRUE(std::holds_alternative<WordPair>(first));
  // Two lookups must give the same address, which a copy made per call would not.
  EXPECT_EQ(&first, &english.getText("dog_head_basic_name"));
  EXPECT_EQ(&english.words("dog_head_basic_name"), &std::get<WordPair>(first));

  const TableUnderTest table = translation();
  EXPECT_EQ(table.words("dog_head_basic_name")[1], std::vector<std::string>{"Perro"});
  // The translation has no cat names, so its answer must be the very array that a separate
  // Text_eng object gives.
  EXPECT_EQ(&table.words("cat_head_basic_name"), &english.words("cat_head_basic_name"));
}

// text() on a word pair gives an empty string, and words() on a plain string gives a pair of two
// empty lists, so asking for the wrong kind neither throws nor gives the "no text" wording.
TEST(TextLookup, HelpersAnswerEmptyForTheOtherKind) {
  const Text_eng english;
  EXPECT_EQ(english.text("dog_head_basic_name"), "");
  EXPECT_TRUE(english.words("attack")[0].empty());
  EXPECT_TRUE(english.words("attack")[1].empty());
  EXPECT_EQ(english.text("btn_play"), "PLAY");
}

// An empty table and a filled one must refer to the same English object, so no table carries a
// copy of the catalogue.
TEST(TextLookup, EveryTableSharesOneCatalogue) {
  const TableUnderTest first({});
  const TableUnderTest second = translation();
  EXPECT_EQ(&first.english(), &second.english());
}

TEST(TextLookup, LanguageClasses) {
  struct Case {
    const char* id;
    // A factory instead of a finished table lets the loop build one language at a time and free it
    // before the next.
    std::function<std::unique_ptr<Text>()> make;
    const char* noText;
  };
  const Case cases[] = {
      {"rus", [] { return std::make_unique<Text_rus>(); }, "no text"},
      {"ukr", [] { return std::make_unique<Text_ukr>(); }, "no text"},
      {"eng", [] { return std::make_unique<Text_eng>(); }, "no text"},
      {"ita", [] { return std::make_unique<Text_ita>(); }, "no text"},
      {"rom", [] { return std::make_unique<Text_rom>(); }, "no text"},
      {"spa", [] { return std::make_unique<Text_spa>(); }, "no text"},
      {"tag", [] { return std::make_unique<Text_tag>(); }, "walang teksto"},
      {"hin", [] { return std::make_unique<Text_hin>(); }, "no text"},
      {"tha", [] { return std::make_unique<Text_tha>(); }, "no text"},
      {"vie", [] { return std::make_unique<Text_vie>(); }, "không có văn bản"},
      {"ind", [] { return std::make_unique<Text_ind>(); }, "no text"},
      {"fre", [] { return std::make_unique<Text_fre>(); }, "no text"},
      {"por", [] { return std::make_unique<Text_por>(); }, "no text"},
      {"pol", [] { return std::make_unique<Text_pol>(); }, "no text"},
      {"gre", [] { return std::make_unique<Text_gre>(); }, "no text"},
      {"cha", [] { return std::make_unique<Text_cha>(); }, "no text"},
      {"dut", [] { return std::make_unique<Text_dut>(); }, "no text"},
  };
  // Only "tag" and "vie" word the answer to a call without a key themselves; an unknown key gives
  // the English "no text" in them too.
  for (const Case& c : cases) {
    const std::unique_ptr<Text> table = c.make();
    EXPECT_EQ(textOf(table->getText()), c.noText) << c.id;
    EXPECT_EQ(textOf(table->getText("blankText")), " ") << c.id;
    EXPECT_EQ(textOf(table->getText("rat_name")), "Rat") << c.id;
    EXPECT_EQ(textOf(table->getText("no_such_key")), "no text") << c.id;
  }
}

} // namespace
