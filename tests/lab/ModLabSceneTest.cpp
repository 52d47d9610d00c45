#include "MapFixture.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Random.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/ModChallengeStats.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsModScene.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

namespace {

const char* const kCategories[] = {"attack", "defence", "support", "special"};
const char* const kTabs[] = {"btn_attack", "btn_shield", "btn_heal", "btn_special"};
const char* const kPools[] = {"attack_sp", "defence_sp", "support_sp", "special_sp"};

// The real game on the map with the challenges open, from which the SECRET LAB dot leads to the mod lab.
class ModLab : public testing::Test {
protected:
  void SetUp() override {
    g.creature().level = 6;
    TutorialFlags& flags = g.game().gameVars.tutorial;
    flags.challenges = true;
    flags.pvp = true;
    g.game().gameVars.currentMode = "challenge";
    scenes::MapScene& map = g.openMap();
    g.driver.advance(1);
    g.driver.tap(*map.map_mc->childByName("challengeDotMod"));
    ASSERT_TRUE(ready());
  }

  scenes::WindowsModScene* lab() const { return dynamic_cast<scenes::WindowsModScene*>(g.game().mCurrentScene.get()); }
  testing::AssertionResult ready() {
    return framesUntil(
        g.driver, [this] { return lab() && lab()->currentWindow && !g.driver.tryFind("loading"); }, "the mod lab");
  }
  // The scene shown anew, as the battle's results lead back to it.
  testing::AssertionResult reenter() {
    g.game().closeScene("WindowsModScene");
    return ready();
  }
  ModChallengeState& mod() const { return *g.game().gameVars.challenges.mod; }
  engine::DisplayObject& in(engine::DisplayObject& parent, const std::string& path) const {
    return *engine::Driver::findBelow(parent, path);
  }
  std::string text(engine::DisplayObject& parent, const std::string& path) const {
    return dynamic_cast<engine::TextField&>(in(parent, path)).text();
  }
  std::string frameOf(const std::string& slot) const {
    // The art's slot frames, one a label.
    static const char* const kFrames[] = {"block", "default", "lose", "win", "heal", "heal_lose", "heal_win"};
    auto& movie = dynamic_cast<zembra::Movie&>(in(*lab()->lab_mc, "levels/" + slot));
    return kFrames[movie.frame()];
  }
  void tapIn(engine::DisplayObject& parent, const std::string& path) {
    g.driver.tap(in(parent, path));
    g.driver.frame();
  }
  engine::Point centre(engine::DisplayObject& object) const { return g.driver.centreOf(object); }
  // Drags the pool's `k`-th icon of the shown category onto the holder's slot `slot` (1 to 8).
  void dragGene(int category, int k, int slot) {
    auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(in(*lab()->genes_mc, kPools[category]));
    engine::DisplayObject& icon = *pool.getChildAt(k);
    g.driver.drag(centre(icon), centre(in(*lab()->genes_mc, "holder/it" + std::to_string(slot))), 40);
    g.driver.frame();
  }
  // Builds a dog from the first two genes of each pool, as a player does with the mouse.
  void createDog() {
    // The first draw of this seed picks the dog.
    std::uint64_t seed = 1;
    while (engine::Random(seed).next() >= 0.25)
      ++seed;
    g.game().logicRandom() = engine::Random(seed);
    tapIn(*lab()->lab_mc, "btn_create");
    ASSERT_TRUE(framesUntil(
        g.driver, [this] { return lab()->genes_mc_visible && !g.driver.tryFind("loading"); }, "the genes window"));
    ASSERT_EQ(lab()->playerCreature, "dog");
    for (int c = 0; c < 4; ++c) {
      if (c > 0)
        tapIn(*lab()->genes_mc, kTabs[c]);
      for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(in(*lab()->genes_mc, "btn_submit").visible());
        dragGene(c, k, 2 * c + k + 1);
      }
    }
  }

  MapGame g;
};

TEST_F(ModLab, TheSecretLabFromTheMapShowsTheEmptyLab) {
  EXPECT_EQ(g.game().currentShowingScene, "scenes::WindowsModScene");
  const Ui& ui = *g.game()._ui;
  ASSERT_TRUE(ui.showingTutorialTip);
  EXPECT_EQ(text(*ui._tutorial_tip_mc, "title_txt"), "START HERE");
  EXPECT_FALSE(in(*lab()->lab_mc, "levels").visible());
  EXPECT_FALSE(in(*lab()->lab_mc, "btn_play").visible());
  EXPECT_FALSE(in(*lab()->lab_mc, "heal_bt").visible());
  EXPECT_TRUE(in(*lab()->lab_mc, "btn_create").visible());
  g.driver.advance(1);
  g.screenshot("mod_lab_empty");
}

TEST_F(ModLab, EightDraggedGenesMakeACreatureWithItsTrack) {
  createDog();
  EXPECT_TRUE(in(*lab()->genes_mc, "btn_submit").visible()) << "the eighth gene shows MUTATE";
  for (int c = 0; c < 4; ++c) {
    auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(in(*lab()->genes_mc, kPools[c]));
    EXPECT_EQ(pool.numChildren(), 9) << kCategories[c];
  }
  const auto chosen = lab()->picks().useGenes();
  PlayableCreature& dog = *lab()->_player;
  for (int slot = 0; slot < 8; ++slot)
    EXPECT_EQ(dog.skills.at(static_cast<std::size_t>(chosen[static_cast<std::size_t>(slot)])).type,
              kCategories[slot / 2]);
  g.driver.advance(0.6);
  tapIn(*lab()->genes_mc, "btn_submit");
  ASSERT_TRUE(ready());
  const nlohmann::json saved = g.savedRecord().at("gameVars").at("challenges").at("mod");
  EXPECT_EQ(saved.at("skills"), std::vector<int>(chosen.begin(), chosen.end()));
  const auto look = saved.at("look");
  EXPECT_EQ(look[4].at("frame"), look[0].at("frame"));
  EXPECT_EQ(look[5].at("frame"), look[1].at("frame"));
  const int life = static_cast<int>(modChallengeStats(dog, {chosen.begin(), chosen.end()}).life);
  EXPECT_EQ(saved.at("life"), life);
  EXPECT_EQ(saved.at("maxlife"), life);
  EXPECT_TRUE(g.game().gameVars.tutorial.modchallenge);
  g.driver.advance(4);
  EXPECT_TRUE(in(*lab()->lab_mc, "levels").visible());
  EXPECT_EQ(frameOf("sp1"), "default");
  EXPECT_EQ(frameOf("sp2"), "block");
  EXPECT_EQ(frameOf("sp5"), "heal");
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/_l_txt"), std::to_string(life));
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/name_txt"), mod().name);
}

} // namespace
