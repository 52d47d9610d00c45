// No text of the battle or of a final's results is covered by what is drawn after it, in English and in a
// language with captions.
#include "BattleRun.h"
#include "CoveredTexts.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/PlayableCreature.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs each test once per language on a freshly booted game; the parameter is the language code.
class BattleLayout : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    run.game().gameVars.language = GetParam();
    // Has to follow the assignment above, which only names the language. Both come before a battle
    // is shown, so its texts are made in that language.
    run.game().loadLang();
    run.game().gameVars.showPrefight = false;
  }
  void expectNothingCovered(const std::string& screen) {
    const auto covers = coveredTexts(run.driver().stage());
    EXPECT_TRUE(covers.empty()) << screen << ":" << describe(covers);
    // Taken whether or not the check passed, with the language in the name so that the runs keep
    // separate pictures.
    run.shell.screenshot("layout_" + screen + "_" + GetParam());
  }
  // An object that does not exist counts as not shown.
  bool shown(const std::string& path) {
    auto object = run.driver().tryFind(path);
    return object && object->visible();
  }

  BattleRun run;
};

TEST_P(BattleLayout, NothingCoversATextOfTheFightOnThePlayersFirstTurn) {
  run.cupTicket("europe1-1");
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->handlersAttached(); }, 10));
  // "YOUR TURN" has come in.
  run.driver().advance(0.6);
  expectNothingCovered("battle_your_turn");
}

TEST_P(BattleLayout, NothingCoversATextOfAWonFinalsChests) {
  run.game().selectedChar = "cat";
  // Applies to the selected creature, so the choice above must come first. The high level is there
  // to win, as the chests follow a victory.
  run.playerLevel(40);
  run.cupTicket("europe1-5");
  auto& cat = static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("cat"));
  CupLevel& cup = *std::get<CupLevel*>(cat.worldCup.getTournamentById("europe1"));
  // Marks the first four opponents as beaten, leaving the fifth, "europe1-5", as the final.
  for (int i = 0; i < 4; ++i)
    cup.enemies[i].completed = true;
  // Written to the ticket after it is made, since making a ticket replaces the previous one.
  run.game().selectedTournament->reward = cup.enemies[4].reward;
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
  BattleEngine& engine = *run.engine();
  ASSERT_TRUE(run.runUntil(
      [&] {
        if (engine.handlersAttached())
          run.driver().tap("battle/ui/skill0");
        // The result is negative until the fight is decided.
        return engine.result() >= 0;
      },
      900, 0.05));
  run.driver().advance(1.5);
  ASSERT_TRUE(shown("battle/winlose/getreward_mc"));
  expectNothingCovered("final_results");
  run.driver().tap("battle/winlose/getreward_mc");
  run.driver().advance(1);
  run.driver().tap("battle/reward_mc1/btn");
  // The pauses let each screen settle: the chests must be in place before one is tapped, and the
  // lab button appears only after the opening has played.
  run.driver().advance(3.5);
  ASSERT_TRUE(shown("battle/tolab_mc"));
  expectNothingCovered("final_chests");
}

INSTANTIATE_TEST_SUITE_P(Languages, BattleLayout, ::testing::Values("eng", "fre"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
