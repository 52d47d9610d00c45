// Whole short runs through the real game, checked against the save record each left on an earlier build, so a
// change of the game's structure cannot change what a player's session stores.
#include "../save/SaveTesting.h"
#include "SaveSlot.h"
#include "Scenario.h"
#include "battle/BattleEngine.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/GeneActions.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/BattleScene.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsScene.h"

#include <gtest/gtest.h>

namespace {

// Every entry of the flushed slot as the JSON it encodes, in the layout of the fixtures.
nlohmann::json decodedSlot(Scenario& title) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [entry, text] : title.savedSlot())
    entries[entry] = decodedEntry(text);
  return entries;
}

// A played session on the map: the taps of a player, each followed by a frame, with waits on what the screens
// show.
class Session {
public:
  explicit Session(Scenario& title) : title_(title) {}

  Game& game() const { return title_.game(); }
  engine::Driver& driver() const { return title_.driver; }
  template <typename SceneType> SceneType* scene() const {
    return dynamic_cast<SceneType*>(game().mCurrentScene.get());
  }

  // The object at `path` is on the stage, it and every container above it visible.
  bool shown(std::string_view path) const {
    const auto found = driver().tryFind(path);
    if (!found)
      return false;
    for (const engine::DisplayObject* object = found.get(); object; object = object->parent())
      if (!object->visible())
        return false;
    return true;
  }

  testing::AssertionResult until(const std::function<bool()>& done, double seconds, const char* what,
                                 double step = engine::Driver::kFrame) {
    return stepUntil(
        done, [&] { driver().frame(step); }, what, static_cast<int>(seconds / step) + 1);
  }

  void tap(std::string_view path) {
    ASSERT_TRUE(shown(path)) << path;
    title_.tap(path);
  }

  void waitForTheMap() {
    ASSERT_TRUE(until(
        [&] { return scene<scenes::MapScene>() && scene<scenes::MapScene>()->map_mc && !driver().tryFind("loading"); },
        10, "the map"));
  }

  // Taps the dearest skill the fighter can pay in every armed turn until the fight ends, then waits for the
  // results' way back to the map.
  void fightToTheEnd(int expectedResult) {
    ASSERT_TRUE(until(
        [&] {
          auto* battle = scene<scenes::BattleScene>();
          return battle && battle->engine() && battle->engine()->gameStarted;
        },
        20, "the fight's start"));
    BattleEngine& fight = *scene<scenes::BattleScene>()->engine();
    ASSERT_TRUE(until(
        [&] {
          if (fight.handlersAttached())
            title_.tap("battle/ui/skill" + std::to_string(Scenario::dearestAffordableSkill(fight)));
          return fight.result() >= 0;
        },
        900, "the fight's end", 0.05));
    ASSERT_EQ(fight.result(), expectedResult);
    ASSERT_TRUE(until([&] { return shown("battle/winlose/tomap_mc") || shown("battle/winlose/getreward_mc"); }, 10,
                      "the results' buttons"));
    if (shown("battle/winlose/tomap_mc")) {
      tap("battle/winlose/tomap_mc");
      ASSERT_NO_FATAL_FAILURE(waitForTheMap());
      return;
    }
    // A fight won with the key deals chests; the first of the row is opened, and the way back leads through the
    // lab.
    tap("battle/winlose/getreward_mc");
    title_.frames(1);
    const std::string chest =
        "battle/reward_mc" + std::to_string(scene<scenes::BattleScene>()->rewardChests()->chests().at(0).no);
    tap(chest + "/btn");
    title_.frames(1.5);
    ASSERT_TRUE(until([&] { return shown("battle/tolab_mc"); }, 4, "TO LAB"));
    tap("battle/tolab_mc");
    ASSERT_NO_FATAL_FAILURE(waitForTheLab());
    tap("lab_mc/btn_play");
    ASSERT_NO_FATAL_FAILURE(waitForTheMap());
  }

  void waitForTheLab() {
    ASSERT_TRUE(until([&] { return scene<scenes::WindowsScene>() && !driver().tryFind("loading"); }, 10, "the lab"));
    title_.frames(1);
  }

private:
  Scenario& title_;
};

// The record of a player who has played a while: every tutorial step taken, a dog of level 10 on five slots with
// every ordinary gene mutated and fully upgraded, coins for the shop, a daily bonus due on the third day of the chain
// and two stars on the ladder.
void seasonedPlayer(Game& game) {
  GameVars& vars = game.gameVars;
  TutorialFlags& flags = vars.tutorial;
  flags.comix = flags.firstBattle = flags.firstShop = flags.slot = flags.stimpack = flags.changelook = true;
  flags.lowEnergy = flags.upgrade = flags.pvp = flags.rate = flags.challenges = flags.modchallenge = true;
  flags.newrat = flags.newturtle = true;
  flags.lab_new = -1;
  vars.money = 9000;
  vars.gems = {20, 20, 20, 5};
  vars.energy = 40;
  vars.bonusChain = 1;
  vars.lastBonusDayTime = engine::MainLoop::current().timeMs() - 86400.0 * 1000;
  vars.challenges.rankup.stars = 2;
  auto& dog = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog"));
  dog.level = 10;
  dog.exp = 0;
  dog.skillSlots = 5;
  for (Gene& gene : dog.skills) {
    gene.enabled = gene.type != "special";
    gene.justAdded = false;
    gene.upgrade = gene.enabled ? GeneActions::maxUpgrade : 0;
  }
  game.writeSO();
}

} // namespace

TEST(ScriptedRun, FirstStartLanguageChangeAndQuitLeaveTheStoredRecord) {
  Scenario title;
  title.boot();
  title.tap("lang_bt");
  title.tap("langSelect/rom/pic");
  title.frames(1);
  title.driver.platform().pressBack();
  ASSERT_TRUE(title.driver.platform().exitRequested());
  EXPECT_EQ(decodedSlot(title), fixture("scripted-run"));
}

// The map's daily bonus, a cup fight, a rank fight won with the key, the slot and energy upgrades bought in the
// shop and the bonus's battery used: each rule of the map and the shop leaves its mark in the record.
TEST(ScriptedRun, ADailyBonusACupFightARankFightAndTheShopLeaveTheStoredRecord) {
  Scenario title;
  title.boot();
  seasonedPlayer(title.game());
  Session s(title);

  s.tap("play_bt");
  ASSERT_NO_FATAL_FAILURE(s.waitForTheLab());
  s.tap("lab_mc/btn_play");
  ASSERT_NO_FATAL_FAILURE(s.waitForTheMap());
  ASSERT_TRUE(s.until([&] { return s.shown("dailyReward_sp/mc/collect_bt"); }, 4, "the daily bonus's credit"));
  s.tap("dailyReward_sp/mc/collect_bt");

  s.tap("europe1");
  title.frames(0.8);
  s.tap("torn_mc/torn_it0");
  ASSERT_NO_FATAL_FAILURE(s.fightToTheEnd(1));
  title.frames(3);
  s.tap("torn_mc/btn_back");
  title.frames(1);

  s.tap("btn_challenges");
  title.frames(1);
  s.tap("challengeDot");
  ASSERT_NO_FATAL_FAILURE(s.fightToTheEnd(1));
  title.frames(3);

  s.tap("up/up_mc/battery_area");
  s.tap("shop_mc/it1");
  s.tap("shop_mc/buy_btn");
  s.tap("shop_mc/it2");
  s.tap("shop_mc/buy_btn");
  s.tap("shop_mc/it4");
  s.tap("shop_mc/use_btn");
  title.frames(1);

  for (const std::string& line : s.driver().traceLines())
    EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
  EXPECT_EQ(decodedSlot(title), fixture("scripted-rules-run"));
}
