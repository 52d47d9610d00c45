#include "BattleRun.h"
#include "model/creatures/CreaturesManager.h"
#include "online/MobileAdsAndInapps.h"
#include "ui/Ui.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class ResultsScreen : public testing::Test {
protected:
  // A cup fight of a strong cat with the reward the cup table gives it, played with the mouse until the results
  // show their buttons.
  void winCupFight(const std::string& enemyId, int fight) {
    run.game().gameVars.showPrefight = false;
    run.game().selectedChar = "cat";
    run.playerLevel(40);
    run.cupTicket(enemyId);
    PlayableCreature& cat = static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("cat"));
    CupLevel& cup = *std::get<CupLevel*>(cat.worldCup.getTournamentById("europe1"));
    for (int i = 0; i < fight; ++i)
      cup.enemies[i].completed = true;
    run.game().selectedTournament->reward = cup.enemies[fight].reward;
    run.showBattle();
    ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
    BattleEngine& engine = *run.engine();
    ASSERT_TRUE(run.runUntil(
        [&] {
          if (engine.handlersAttached())
            run.driver().tap("battle/ui/skill0");
          return engine.result() >= 0;
        },
        900, 0.05));
    ASSERT_EQ(engine.result(), 1);
    run.driver().advance(1.5);
  }

  bool shown(const std::string& path) {
    auto object = run.driver().tryFind(path);
    return object && object->visible();
  }

  BattleRun run;
};

TEST_F(ResultsScreen, AnOrdinaryWinPaysItsCoinsAndLeadsToTheMapAfterAnInterstitial) {
  winCupFight("europe1-2", 1);
  const int money = run.game().gameVars.money;
  EXPECT_GE(money, 45);
  EXPECT_LE(money, 59);
  EXPECT_TRUE(shown("battle/winlose/tomap_mc"));
  EXPECT_FALSE(shown("battle/winlose/tolab_mc"));
  EXPECT_TRUE(shown("battle/reward_sp"));
  EXPECT_TRUE(shown("battle/expSprite"));
  const auto& commands = run.game().ads().adCommands();
  const auto interstitials = [&commands] { return std::count(commands.begin(), commands.end(), "showInterstitial"); };
  const auto before = interstitials();
  run.driver().tap("battle/winlose/tomap_mc");
  run.driver().advance(0.5);
  EXPECT_EQ(run.game().currentShowingScene, "scenes::MapScene");
  EXPECT_TRUE(run.runUntil([&] { return !run.game().showInterstAdsAfterLoadingComplete; }, 5))
      << "the map's set-up takes the flag";
  EXPECT_EQ(interstitials(), before + 1) << "and asks for the interstitial";
}

TEST_F(ResultsScreen, AWonFinalDealsThreeChestsAndAnOpenedOneGrantsThenTheLab) {
  winCupFight("europe1-5", 4);
  EXPECT_TRUE(shown("battle/winlose/getreward_mc"));
  EXPECT_FALSE(shown("battle/winlose/tomap_mc"));
  run.driver().tap("battle/winlose/getreward_mc");
  run.driver().advance(1);
  for (const char* chest : {"battle/reward_mc0", "battle/reward_mc1", "battle/reward_mc2"})
    ASSERT_TRUE(shown(chest)) << chest;
  const int moneyBefore = run.game().gameVars.money;
  int itemsBefore = 0;
  for (const auto& [id, item] : run.game()._ui->_items)
    itemsBefore += item.num;
  run.driver().tap("battle/reward_mc1/btn");
  run.driver().advance(1.5);
  int itemsAfter = 0;
  for (const auto& [id, item] : run.game()._ui->_items)
    itemsAfter += item.num;
  int free = 0;
  for (const CreatureEntry& row : CreaturesManager::inst->creaturesList)
    if (auto* creature = dynamic_cast<PlayableCreature*>(row.inst.get()); creature && row.playable)
      for (const Gene& gene : creature->skills)
        free += gene.justAdded;
  EXPECT_TRUE(itemsAfter > itemsBefore || run.game().gameVars.money > moneyBefore || free > 1);
  EXPECT_FALSE(shown("battle/reward_mc0/btn"));
  run.driver().advance(2);
  run.driver().screenshot((BattleRun::screenshotFolder() / "battle_chests.png").string());
  // TO LAB stands above the chests.
  ASSERT_TRUE(shown("battle/tolab_mc"));
  run.driver().tap("battle/tolab_mc");
  run.driver().advance(0.5);
  EXPECT_EQ(run.game().currentShowingScene, "scenes::WindowsScene");
}

TEST_F(ResultsScreen, AWatchedVideoOpensOneMoreChestOnce) {
  winCupFight("europe1-5", 4);
  run.driver().tap("battle/winlose/getreward_mc");
  run.driver().advance(1);
  scriptRewardedVideo(true);
  run.driver().tap("battle/reward_mc0/btn");
  run.driver().advance(1);
  ASSERT_TRUE(shown("battle/reardVideo_sp"));
  run.driver().tap("battle/reardVideo_sp/getreward_btn");
  run.driver().advance(0.5);
  EXPECT_FALSE(shown("battle/reward_mc0/btn"));
  EXPECT_TRUE(shown("battle/reward_mc1/btn"));
  EXPECT_TRUE(shown("battle/reward_mc2/btn"));
  scriptRewardedVideo(true);
  run.driver().tap("battle/reward_mc2/btn");
  run.driver().advance(3.5);
  EXPECT_FALSE(shown("battle/reward_mc1/btn"));
  EXPECT_FALSE(shown("battle/reardVideo_sp"));
  EXPECT_TRUE(shown("battle/tolab_mc"));
}

} // namespace

namespace {

TEST(GameService, AchievementsAreAskedByTheirEventKeyAndOtherKeysDoNothing) {
  BattleRun run;
  scriptSignedInGameService();
  for (const char* what : {"win_europe", "get_lvl10_rat", "get_lvl10_cat", "win_pvp25", "win_pvp26"})
    run.game().getAchivement(what);
  EXPECT_EQ(headlessPlatform().gameService().calls(),
            (std::vector<std::string>{"unlockAchievement play-ach1", "unlockAchievement play-ach8",
                                      "unlockAchievement play-ach10"}));
}

} // namespace
