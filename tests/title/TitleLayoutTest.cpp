// No text of the title is covered by what is drawn after it, in English and in a language with captions.
#include "CoveredTexts.h"
#include "Scenario.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class TitleLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(TitleLayout, NothingCoversATextOfTheTitle) {
  Scenario title;
  title.boot();
  title.tap("lang_bt");
  title.tap(std::string("langSelect/") + GetParam() + "/pic");
  title.frames(1);
  const AllowedCover flag{"fb_bt/txt", std::string("lang_bt/") + GetParam(),
                          "the social label's box, 150 units from 60 within the button at 490, reaches 50 units "
                          "across the language button's flag at 650, which is drawn after it"};
  const auto covers = coveredTexts(title.driver.stage(), {flag});
  EXPECT_TRUE(covers.empty()) << describe(covers);
  title.screenshot(std::string("layout_title_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleLayout, ::testing::Values("eng", "fre"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
