/*
 * Checks the three ways a language id is used: to build its text table and font, to be picked from
 * a device's language code, and to fill a row of the language picker. The rows of langsArr drive
 * the first test and are themselves held against a fixed order in the last.
 */
#include "game/Languages.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <typeinfo>

// Each language's table is the class named after its id (Text_rus for "rus"); the picker's font column is
// held against the activation's below.
TEST(ActiveLanguage, EachOfTheSeventeenIdsBuildsItsOwnTableAndFont) {
  std::set<std::string> classes;
  for (const LanguageRow& row : langsArr) {
    const auto table = makeTextTable(row.id);
    ASSERT_NE(table, nullptr) << row.id;
    // The text of typeid names depends on the compiler, which may put characters before the class
    // name, so only the ending is compared.
    const std::string name = typeid(*table).name();
    EXPECT_TRUE(name.ends_with(std::string("Text_") + row.id)) << row.id << " builds " << name;
    classes.insert(name);
    EXPECT_TRUE(fontFamilyOf(row.id)) << row.id;
  }
  // The set drops duplicates, so two ids that build the same class would make it smaller than the
  // table of rows.
  EXPECT_EQ(classes.size(), std::size(langsArr));
}

// Ids match exactly: capitals or a trailing blank are enough to get a null table and no font.
TEST(ActiveLanguage, IdsOutsideTheSeventeenBuildNothing) {
  for (const char* id : {"", "ger", "ENG", "eng ", "jpn"}) {
    EXPECT_EQ(makeTextTable(id), nullptr) << id;
    EXPECT_FALSE(fontFamilyOf(id)) << id;
  }
}

TEST(ActiveLanguage, DeviceCodesPickOnlyTheMappedLanguages) {
  struct Case {
    const char* code;
    const char* id; // null: the default stays
  };
  // Having a table is not enough to be picked: "uk" and "ro" keep the default although "ukr" and
  // "rom" exist. Chinese needs its region, as "zh" alone gives nothing.
  const Case cases[] = {
      {"ru", "rus"},   {"it", "ita"},   {"es", "spa"},    {"en", "eng"},    {"fr", "fre"},   {"nl", "dut"},
      {"pl", "pol"},   {"pt", "por"},   {"zh-CN", "cha"}, {"zh-TW", "cha"}, {"de", nullptr}, {"ja", nullptr},
      {"zh", nullptr}, {"uk", nullptr}, {"ro", nullptr},  {"hi", nullptr},  {"th", nullptr}, {"el", nullptr},
      {"vi", nullptr}, {"id", nullptr}, {"tl", nullptr},  {"RU", nullptr},  {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto id = languageOfDevice(c.code);
    if (c.id)
      EXPECT_EQ(id, c.id) << c.code;
    else
      EXPECT_FALSE(id) << c.code << " gave " << id.value_or("");
  }
}

TEST(LanguagePicker, RowsFollowTheGridOrderWithTheFontsTheActivationSets) {
  const char* order[] = {"eng", "ukr", "rus", "fre", "spa", "ita", "por", "dut", "gre",
                         "pol", "rom", "cha", "hin", "ind", "tha", "vie", "tag"};
  // This has to stop the test on a mismatch, since the loop indexes both arrays with one counter.
  ASSERT_EQ(std::size(langsArr), std::size(order));
  std::set<std::string> ids;
  for (std::size_t i = 0; i < std::size(langsArr); ++i) {
    EXPECT_STREQ(langsArr[i].id, order[i]) << i;
    EXPECT_EQ(fontFamilyOf(langsArr[i].id), langsArr[i].useFontFamily) << langsArr[i].id;
    ids.insert(langsArr[i].id);
  }
  EXPECT_EQ(ids.size(), std::size(langsArr));
  // Rows 10 and 12 are "rom" and "hin"; their names hold letters outside ASCII, which a wrong
  // source encoding would spoil.
  EXPECT_STREQ(langsArr[10].selfName, "Română");
  EXPECT_STREQ(langsArr[12].selfName, "हिंदी");
}
