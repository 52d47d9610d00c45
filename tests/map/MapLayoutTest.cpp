// No text of the map or its cup panel is covered by what is drawn after it, in English and in a language with
// captions.
#include "CoveredTexts.h"
#include "MapFixture.h"
#include "scenes/MapScene.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class MapLayout : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    g.tap("lang_bt");
    g.tap(std::string("langSelect/") + GetParam() + "/pic");
    g.game().gameVars.tutorial.map_1 = -1;
    g.openMap();
    g.frames(1);
  }
  void expectNothingCovered(const std::string& screen) {
    const auto covers = coveredTexts(g.driver.stage());
    EXPECT_TRUE(covers.empty()) << screen << ":" << describe(covers);
    g.screenshot("layout_" + screen + "_" + GetParam());
  }

  MapGame g;
};

TEST_P(MapLayout, NothingCoversATextOfTheMap) {
  expectNothingCovered("map");
}

TEST_P(MapLayout, NothingCoversATextOfTheCupPanel) {
  g.driver.tap(g.dot("europe1"));
  g.frames(0.8);
  ASSERT_TRUE(g.map()->cupPanel->torn_mc_visible);
  expectNothingCovered("cup_panel");
}

INSTANTIATE_TEST_SUITE_P(Languages, MapLayout, ::testing::Values("eng", "fre"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
