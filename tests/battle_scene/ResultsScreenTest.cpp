/*
 * Wins fights with the mouse and checks what the results screen shows, pays and leads to, then
 * checks the achievement calls in a separate test. The fixture prepares a strong cat and a cup
 * ticket, marks the earlier fights of the cup as completed, and taps the first skill until the
 * fight is won and the buttons have appeared. From there each test follows one branch: the map
 * after an ordinary win, the chests and the lab after a final, a level-up, or the row of rewards.
 * The screen fills in over time, so the clock is advanced between a tap and its checks.
 */
#include "BattleRun.h"
#include "battle/FightResults.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "online/MobileAdsAndInapps.h"
#include "ui/Ui.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

class ResultsScreen : public testing::Test {
protected:
  // A cup fight of a strong cat with the reward the cup table gives it, played with the mouse until the results
  // show their buttons.
  void winCupFight(const std::string& enemyId, int fight, std::optional<Reward> reward = std::nullopt) {
    run.game().gameVars.showPrefight = false;
    run.game().selectedChar = "cat";
    run.playerLevel(40);
    run.cupTicket(enemyId);
    PlayableCreature& cat = static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("cat"));
    CupLevel& cup = *std::get<CupLevel*>(cat.worldCup.getTournamentById("europe1"));
    // `fight` is the zero-based place in the cup, one less than the number in the enemy's id:
    // "europe1-5" goes with 4, which marks places 0 to 3 as completed.
    for (int i = 0; i < fight; ++i)
      cup.enemies[i].completed = true;
    // The ticket must already be chosen, because the reward is written into it. The table's entry
    // is read even when a reward is passed in, so `fight` has to be a valid place in either case.
    run.game().selectedTournament->reward = reward.value_or(cup.enemies[fight].reward);
    playToTheWin();
  }

  // Shows the fight of the ticket and plays it with the mouse until the results show their buttons.
  void playToTheWin() {
    run.showBattle();
    ASSERT_TRUE(run.tapFirstSkillToTheEnd());
    // The tests of this fixture are about the screen after a win, so a lost fight stops here
    // instead of failing later on missing buttons.
    ASSERT_EQ(run.engine()->result(), 1);
    run.driver().advance(1.5);
  }

  bool shown(const std::string& path) {
    auto object = run.driver().tryFind(path);
    // An object that does not exist and one that is hidden both count as not shown.
    return object && object->visible();
  }

  BattleRun run;
};

TEST_F(ResultsScreen, AnOrdinaryWinPaysItsCoinsAndLeadsToTheMapAfterAnInterstitial) {
  winCupFight("europe1-2", 1);
  const int money = run.game().gameVars.money;
  // The coins are checked as a range with both ends included, not as one figure.
  EXPECT_GE(money, 45);
  EXPECT_LE(money, 59);
  EXPECT_TRUE(shown("battle/winlose/tomap_mc"));
  EXPECT_FALSE(shown("battle/winlose/tolab_mc"));
  EXPECT_TRUE(shown("battle/reward_sp"));
  EXPECT_TRUE(shown("battle/expSprite"));
  const auto& commands = run.game().ads().adCommands();
  // Counts afresh at each call, because the command list is held by reference and grows while the
  // game runs.
  const auto interstitials = [&commands] { return std::count(commands.begin(), commands.end(), "showInterstitial"); };
  // Taken before the tap, so interstitials asked for earlier do not count towards the one expected
  // after it.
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
  // After a final, the button to the rewards takes the place of the one to the map.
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
  // Adds up the `justAdded` marks over the skills of the playable creatures; rows whose instance
  // is of another type give a null cast and are skipped.
  int free = 0;
  for (const CreatureEntry& row : CreaturesManager::inst->creaturesList)
    if (auto* creature = dynamic_cast<PlayableCreature*>(row.inst.get()); creature && row.playable)
      for (const Gene& gene : creature->skills)
        free += gene.justAdded;
  // A chest may pay an item, money or a gene, and the test does not know which, so a gain of one
  // kind is enough.
  EXPECT_TRUE(itemsAfter > itemsBefore || run.game().gameVars.money > moneyBefore || free > 1);
  EXPECT_FALSE(shown("battle/reward_mc0/btn"));
  run.driver().advance(2);
  run.shell.screenshot("battle_chests");
  // TO LAB stands above the chests.
  ASSERT_TRUE(shown("battle/tolab_mc"));
  run.driver().tap("battle/tolab_mc");
  run.driver().advance(0.5);
  EXPECT_EQ(run.game().currentShowingScene, "scenes::WindowsScene");
}

TEST_F(ResultsScreen, ExperienceLandingExactlyOnTheThresholdShowsTheLevelUp) {
  Game& game = run.game();
  game.gameVars.showPrefight = false;
  game.selectedChar = "cat";
  run.playerLevel(40);
  PlayableCreature& cat = static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("cat"));
  // A rank fight faces its ticket's own record: one of the cat's level, whose whole life is the experience won.
  EnemyRecord enemy = *CreaturesManager::inst->enemyCreatures.returnCreatureById("europe1-1");
  // The record was copied, so changing its level and life leaves the shared enemy table as it was.
  enemy.level = 40;
  enemy.stats.life = 60;
  FightTicket ticket;
  ticket.challenge = "rankup";
  ticket.tournament = "europe";
  ticket.enemy = enemy;
  game.selectedTournament = ticket;
  // The start is set 60 short of the threshold: if level 40 needed 1000, the cat would begin at
  // 940 and the 60 won would bring it to exactly 1000.
  cat.exp = static_cast<std::int32_t>(FightResults::need(40)) - 60;
  playToTheWin();
  // The bar fills, then the level-up starts it again.
  run.driver().advance(2);
  EXPECT_EQ(cat.level, 41);
  // Reaching the threshold exactly already counts as a level, and nothing is left over for the
  // next one.
  EXPECT_EQ(cat.exp, 0);
  auto& level = dynamic_cast<engine::TextField&>(*run.driver().find("battle/expSprite/lvl_txt"));
  EXPECT_EQ(level.text(), "41") << "the level figure jumps to the new level";
  auto& bar = *run.driver().find("battle/expSprite/level_bar_mc/bar");
  EXPECT_EQ(bar.scaleX(), 0) << "and the bar starts again from empty, with nothing over";
}

TEST_F(ResultsScreen, AWatchedVideoOpensOneMoreChestOnce) {
  winCupFight("europe1-5", 4);
  run.driver().tap("battle/winlose/getreward_mc");
  run.driver().advance(1);
  // The video is made ready before the first chest is opened, since the offer appears after that.
  scriptRewardedVideo(true);
  run.driver().tap("battle/reward_mc0/btn");
  run.driver().advance(1);
  ASSERT_TRUE(shown("battle/reardVideo_sp"));
  EXPECT_DOUBLE_EQ(run.driver().find("battle/reardVideo_sp")->x(), 400);
  EXPECT_DOUBLE_EQ(run.driver().find("battle/reardVideo_sp")->y(), 500);
  run.driver().tap("battle/reardVideo_sp/getreward_btn");
  run.driver().advance(0.5);
  EXPECT_FALSE(shown("battle/reward_mc0/btn"));
  // Opening the first chest took the other buttons away; the watched video gives them back for the
  // chests still closed.
  EXPECT_TRUE(shown("battle/reward_mc1/btn"));
  EXPECT_TRUE(shown("battle/reward_mc2/btn"));
  // A second video is ready on purpose, so a missing offer below shows that it is made once and
  // not that there was nothing to play.
  scriptRewardedVideo(true);
  run.driver().tap("battle/reward_mc2/btn");
  run.driver().advance(3.5);
  EXPECT_FALSE(shown("battle/reward_mc1/btn"));
  EXPECT_FALSE(shown("battle/reardVideo_sp"));
  EXPECT_TRUE(shown("battle/tolab_mc"));
}

TEST_F(ResultsScreen, TwoGemKindsStandInARowWithTheirFiguresRightOfTheirIcons) {
  winCupFight("europe1-2", 1, Reward{.money = 60, .gems = {0, 2, 0, 3}});
  const auto& row = static_cast<const engine::Sprite&>(*run.driver().find("battle/reward_sp"));
  // Icon, figure, icon, figure...: the coins, then the second and the fourth gem kind.
  ASSERT_EQ(row.numChildren(), 6);
  struct Case {
    const char* what;
    double iconLeft;
    const char* figure;
  };
  // Each step in x is 80 for a pair, with 24 more once after the coins: the icons start at 0, 104
  // and 184, and their figures 47 further on, at 47, 151 and 231. The coins' text is left
  // unchecked, hence the null.
  const Case cases[] = {{"coins", 0, nullptr}, {"gem kind 1", 80 + 24, "+2"}, {"gem kind 3", 80 + 24 + 80, "+3"}};
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // Icons sit at even places and figures at odd ones. The bounds are taken in the row's
    // coordinates, so they compare directly with the figures' x.
    const engine::Rectangle icon = row.getChildAt(2 * i)->getBounds(&row);
    const auto& figure = static_cast<const engine::TextField&>(*row.getChildAt(2 * i + 1));
    EXPECT_NEAR(icon.x, c.iconLeft, 1e-9);
    EXPECT_NEAR(figure.x(), c.iconLeft + 47, 1e-9);
    if (c.figure) {
      EXPECT_EQ(figure.text(), c.figure);
    }
    const engine::Rectangle text = figure.textBounds();
    EXPECT_GT(figure.x() + text.x, icon.x + icon.width) << "the figure stands clear of its icon";
    // The last figure has no icon after it to run into.
    if (i < 2) {
      EXPECT_LT(figure.x() + text.x + text.width, row.getChildAt(2 * i + 2)->getBounds(&row).x) << "and of the next";
    }
  }
  run.driver().advance(1);
  run.shell.screenshot("battle_results_gems");
}

TEST_F(ResultsScreen, AChestsIconShowsItsTitleAndDescriptionWhilePressed) {
  winCupFight("europe1-5", 4);
  run.driver().tap("battle/winlose/getreward_mc");
  run.driver().advance(1);
  // A chest that pays a gene or an item; a money chest may hold coins alone.
  const auto& chests = run.scene()->rewardChests()->chests();
  const auto chest = std::find_if(chests.begin(), chests.end(), [](const Chest& c) { return c.reward != "money"; });
  ASSERT_NE(chest, chests.end());
  // The chest's own number names its display object, so the tap reaches the chest that was found.
  const std::string path = "battle/reward_mc" + std::to_string(chest->no);
  run.driver().tap(path + "/btn");
  run.driver().advance(1.5);
  const ChestGrant& grant = chest->grant;
  ASSERT_TRUE(grant.gene || grant.item);
  // A gene brings its own name and description keys; an item uses its key for the title and the
  // same key with "_desc" for the text. Both are looked up with `getText` before comparing.
  const std::string title = grant.gene ? grant.gene->name : grant.item->key;
  const std::string desc = grant.gene ? grant.gene->desc : grant.item->key + "_desc";
  engine::DisplayObject& icon = *run.driver().find(path + (grant.gene ? "/gene" : "/item"));
  Ui& ui = *run.game()._ui;
  EXPECT_FALSE(ui.showingTip);
  run.driver().press(icon);
  // The tip needs the press to be held for a moment, which a plain tap would not do.
  run.driver().advance(0.4);
  ASSERT_TRUE(ui.showingTip);
  const auto text = [&ui](const char* name) {
    return static_cast<const engine::TextField&>(*ui._tip_mc->getChildByName(name)).text();
  };
  EXPECT_EQ(text("title_txt"), run.scene()->host().getText(title));
  EXPECT_EQ(text("txt_txt"), run.scene()->host().getText(desc));
  run.shell.screenshot("battle_chest_tip");
  run.driver().release(icon);
  // Checked without another frame, so the release itself has to hide the tip.
  EXPECT_FALSE(ui.showingTip);
}

} // namespace

namespace {

TEST(GameService, AchievementsAreAskedByTheirEventKeyAndOtherKeysDoNothing) {
  BattleRun run;
  scriptSignedInGameService();
  for (const char* what : {"win_europe", "get_lvl10_rat", "get_lvl10_cat", "win_pvp25", "win_pvp26"})
    run.game().getAchivement(what);
  // Five keys go in and three unlocks come out. The whole list is compared, so an extra call or a
  // different order fails too.
  EXPECT_EQ(headlessPlatform().gameService().calls(),
            (std::vector<std::string>{"unlockAchievement play-ach1", "unlockAchievement play-ach8",
                                      "unlockAchievement play-ach10"}));
}

} // namespace
