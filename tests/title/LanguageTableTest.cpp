#include "game/Languages.h"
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

#include <gtest/gtest.h>
#include <set>
#include <typeinfo>

namespace {

struct Activation {
  const char* id;
  const std::type_info& table;
  const char* font;
};

const Activation activations[] = {
    {"rus", typeid(Text_rus), "A_Machine"},  {"ukr", typeid(Text_ukr), "A_Machine"},
    {"eng", typeid(Text_eng), "A_Machine"},  {"ita", typeid(Text_ita), "UKIJKuYB"},
    {"rom", typeid(Text_rom), "ArimoBold"},  {"spa", typeid(Text_spa), "ArimoBold"},
    {"tag", typeid(Text_tag), "UKIJKuYB"},   {"hin", typeid(Text_hin), "_sans"},
    {"tha", typeid(Text_tha), "GarudaBold"}, {"vie", typeid(Text_vie), "ArimoBold"},
    {"ind", typeid(Text_ind), "A_Machine"},  {"fre", typeid(Text_fre), "ArimoBold"},
    {"por", typeid(Text_por), "ArimoBold"},  {"pol", typeid(Text_pol), "ArimoBold"},
    {"gre", typeid(Text_gre), "ArimoBold"},  {"cha", typeid(Text_cha), "_sans"},
    {"dut", typeid(Text_dut), "A_Machine"},
};

} // namespace

TEST(ActiveLanguage, EachOfTheSeventeenIdsBuildsItsOwnTableAndFont) {
  for (const Activation& a : activations) {
    const auto table = makeTextTable(a.id);
    ASSERT_NE(table, nullptr) << a.id;
    EXPECT_EQ(typeid(*table), a.table) << a.id;
    EXPECT_EQ(fontFamilyOf(a.id), a.font) << a.id;
  }
}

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
  ASSERT_EQ(std::size(langsArr), std::size(order));
  std::set<std::string> ids;
  for (std::size_t i = 0; i < std::size(langsArr); ++i) {
    EXPECT_STREQ(langsArr[i].id, order[i]) << i;
    EXPECT_EQ(fontFamilyOf(langsArr[i].id), langsArr[i].useFontFamily) << langsArr[i].id;
    ids.insert(langsArr[i].id);
  }
  EXPECT_EQ(ids.size(), std::size(langsArr));
  EXPECT_STREQ(langsArr[10].selfName, "Română");
  EXPECT_STREQ(langsArr[12].selfName, "हिंदी");
}
