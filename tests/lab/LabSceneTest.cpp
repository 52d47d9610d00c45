/*
 * Plays the real game through Scenario, from the title into the lab, and checks what the player
 * sees and what is saved. Taps reach display objects by their path below a window; results are
 * read from the display tree, the live game state and the decoded save record. Waits are given in
 * seconds and chosen to fall before or after a delayed tip, the unfolding gene panel or the
 * station's animation, so changing one can change what a check proves. The fixture starts with the
 * first tutorial running, which ignores many taps, so tests of other rules first set lab_new to
 * -1.
 */
#include "Scenario.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/WindowsScene.h"
#include "ui/Shop.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Null when no scene is open or another one is, which lets the waiting code ask on each frame
// without knowing what is on screen.
scenes::WindowsScene* labOf(const Scenario& title) {
  return dynamic_cast<scenes::WindowsScene*>(title.game().mCurrentScene.get());
}

// Waits for three things together: the scene is the lab, its creature exists, and the loading
// screen is gone. The scene exists well before its creature, so the first alone would let a test
// tap into a half-built lab.
testing::AssertionResult labReady(Scenario& title) {
  return framesUntil(
      title.driver, [&title] { return labOf(title) && labOf(title)->_player && !title.driver.tryFind("loading"); },
      "the lab");
}

// Reads the running game's own texts, so expected strings follow its language. A game must have
// been booted first.
std::string txt(const std::string& key) {
  return Game::inst->_txt->text(key);
}

// How the tutorial tip's arrow, drawn pointing from the bubble's bottom left corner, is mirrored.
struct ArrowLook {
  const char* position;
  double scaleX;
  double scaleY;
};
constexpr ArrowLook kArrows[] = {
    {"bottom-left", 1, 1}, {"bottom-right", -1, 1}, {"top-left", 1, -1}, {"top-right", -1, -1}};

// The tutorial tip shown, once its entrance is over: its text, its centre in the design area, its arrow.
testing::AssertionResult tipShown(const std::string& text, double x, double y, const std::string& arrow) {
  const Ui& ui = *Game::inst->_ui;
  if (!ui.showingTutorialTip || !ui._tutorial_tip_mc)
    return testing::AssertionFailure() << "no tutorial tip; expected \"" << text << "\"";
  engine::Sprite& tip = *ui._tutorial_tip_mc;
  const std::string shown = dynamic_cast<engine::TextField&>(Scenario::below(tip, "txt_txt")).text();
  if (shown != text)
    return testing::AssertionFailure() << "the tip says \"" << shown << "\", not \"" << text << "\"";
  // Callers give x in the design area, while the tip stands in stage coordinates shifted right by
  // the margin: an expected 600 means a tip.x() of 600 plus the margin. y has no such shift.
  if (std::abs(tip.x() - (x + Main::margin())) > 0.01 || std::abs(tip.y() - y) > 0.01)
    return testing::AssertionFailure() << "the tip is at (" << tip.x() - Main::margin() << ", " << tip.y() << "), not ("
                                       << x << ", " << y << ")";
  const engine::DisplayObject& arrrow = Scenario::below(tip, "bg_mc/arrrow");
  // The name is matched against the table, so arrow has to be one of its four strings; another one
  // would select no row to compare with.
  for (const ArrowLook& look : kArrows)
    if (arrow == look.position && (arrrow.scaleX() != look.scaleX || arrrow.scaleY() != look.scaleY))
      return testing::AssertionFailure() << "the arrow is not " << arrow;
  return testing::AssertionSuccess();
}

// The real game on a record whose intro and tutorial fight are done, opened into the lab from the title.
class LabScene : public testing::Test {
protected:
  void SetUp() override {
    title.boot();
    // Both flags must be set before the tap on play, as they decide that it leads to the lab. A
    // fatal failure in SetUp keeps the test body from running on a lab that never came.
    TutorialFlags& flags = title.game().gameVars.tutorial;
    flags.comix = true;
    flags.firstBattle = true;
    title.tap("play_bt");
    ASSERT_TRUE(labReady(title));
  }

  // Looked up anew on each call, because reenter() replaces the scene. References taken from the
  // old lab must not be used after it.
  scenes::WindowsScene* lab() const { return labOf(title); }
  Ui& ui() const { return *title.game()._ui; }
  // The lab shown anew, as the creature select's back button shows it.
  testing::AssertionResult reenter() {
    title.game().closeScene("WindowsScene");
    return labReady(title);
  }
  PlayableCreature& dog() const { return *lab()->_player; }
  // The cast to a reference throws if the object at the path is of another type, so a wrong path
  // ends the test instead of handing on a null pointer.
  zembra::Movie& child(zembra::Movie& parent, const std::string& path) const {
    return dynamic_cast<zembra::Movie&>(Scenario::below(parent, path));
  }
  std::string text(engine::DisplayObject& parent, const std::string& path) const {
    return dynamic_cast<engine::TextField&>(Scenario::below(parent, path)).text();
  }
  nlohmann::json saved() { return title.savedRecord(); }
  void tapIn(engine::DisplayObject& parent, const std::string& path) {
    title.driver.tap(Scenario::below(parent, path));
    // One frame lets the game answer the tap; waits that follow a tapIn start counting after it.
    title.driver.frame();
  }
  void screenshot(const std::string& name) { title.screenshot(name); }

  Scenario title;
};

TEST_F(LabScene, TheTitlesPlayLeadsToTheLabWithTheFirstTutorialOn) {
  EXPECT_EQ(title.game().currentShowingScene, "scenes::WindowsScene");
  EXPECT_EQ(title.game().gameVars.tutorial.lab_new, 0);
  EXPECT_EQ(lab()->currentWindow, lab()->lab_mc.get());
  EXPECT_TRUE(lab()->lab_mc->getChildByName("btn_genes")->visible());
  EXPECT_NE(Scenario::below(*lab()->lab_mc, "btn_genes/new_one").name(), "") << "head2 is free";
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/name_txt"), dog().getCreatureName());
}

TEST_F(LabScene, TheFirstTutorialMutatesTheFreeHead2AndSavesIt) {
  const auto gems = title.game().gameVars.gems;
  tapIn(*lab()->lab_mc, "btn_genes");
  ASSERT_TRUE(lab()->genes_mc_visible);
  zembra::Movie& genes = *lab()->genes_mc;
  // During the first visit the tabs and head3 are dead: the attack tree stays up and the selection
  // stays empty until head2 is tapped.
  tapIn(genes, "btn_heal");
  EXPECT_TRUE(genes.getChildByName("attack_sp")->visible()) << "no tab answers";
  tapIn(genes, "attack_sp/head3");
  EXPECT_EQ(lab()->gene_currentSelected, "");
  tapIn(genes, "attack_sp/head2");
  EXPECT_EQ(lab()->gene_currentSelected, "head2");
  EXPECT_EQ(title.game().gameVars.tutorial.lab_new, 2);
  // Gives the panel in the bottle time to unfold before its texts are read.
  title.frames(1.2);
  EXPECT_EQ(text(genes, "bottle/geneInfo/cost_txt"), "free mutation!");
  EXPECT_FALSE(Scenario::below(genes, "bottle/geneInfo/cost1_mc").visible());
  screenshot("lab_gene_tree");

  tapIn(genes, "btn_submit");
  // Read straight after the tap: the mutation is stored at once and does not wait for the
  // station's animation.
  const nlohmann::json record = saved();
  const nlohmann::json& stored = record["availableCreatures"][0];
  EXPECT_EQ(stored["skills"][1]["id"], "head2");
  EXPECT_EQ(stored["skills"][1]["enabled"], true);
  EXPECT_EQ(stored["skills"][1]["justAdded"], false);
  EXPECT_EQ(stored["look"][6]["name"], "head");
  EXPECT_EQ(stored["look"][6]["frame"], 1);
  EXPECT_EQ(stored["creatureName"], dog().getCreatureName());
  EXPECT_EQ(record["gameVars"]["tutorial"]["lab_new"], 3);
  // A free gene must leave the purse as it was.
  EXPECT_EQ(record["gameVars"]["gems"], nlohmann::json(gems));
  EXPECT_FALSE(lab()->genes_mc_visible);
  EXPECT_EQ(lab()->currentWindow, lab()->lab_mc.get());

  zembra::Movie& lid = child(*lab()->lab_mc, "dog_station/up");
  // The station is sampled at three moments after the mutation: at 1.1 s the lid is down at 198,
  // by 2.7 s the creature wears the new head, and by 3.8 s the lid is back at -120 and at rest.
  title.frames(1.1);
  EXPECT_NEAR(lid.y(), 198, 0.5) << "the lid is down";
  title.frames(1.6);
  EXPECT_EQ(child(*lab()->_player_movie, "head").frame(), 1) << "the new look is on";
  title.frames(1.1);
  EXPECT_DOUBLE_EQ(lid.y(), -120);
  EXPECT_EQ(lid.state(), 0) << "the lid rests";
}

TEST_F(LabScene, PlayEndsTheFirstLabVisitAndLeadsToTheMap) {
  tapIn(*lab()->lab_mc, "btn_play");
  ASSERT_TRUE(framesUntil(
      title.driver, [this] { return title.game().currentShowingScene == "scenes::MapScene"; }, "the map"));
  EXPECT_EQ(title.game().gameVars.tutorial.lab_new, -1);
  EXPECT_EQ(title.game().gameVars.tutorial.map_1, 0);
  // Leaving for the map must free the lab's archive.
  EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr);
  title.frames(0.5);
  // The map is left as the pause menu leaves it.
  title.game().closeScene();
  title.frames(0.1);
}

TEST_F(LabScene, BackDuringTheStationLeavesNothingBehind) {
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  title.frames(0.6);
  tapIn(*lab()->genes_mc, "btn_submit");
  // Leaves while the lid is down and the rest of the animation is still to come. The 5 seconds
  // after it outlast the whole run, so a step still aimed at the closed lab would show up.
  title.frames(1.2);
  tapIn(*lab()->lab_mc, "btn_back");
  title.frames(5);
  EXPECT_EQ(title.game().currentShowingScene, "mainMenu");
  EXPECT_EQ(title.game().mCurrentScene, nullptr);
  EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr);
  EXPECT_EQ(Game::assets->getByteArray("dog"), nullptr);
  // The background is not the lab's own, so closing the lab must leave it loaded.
  EXPECT_NE(Game::assets->getTexture("background"), nullptr);
}

TEST_F(LabScene, AnUpgradePaysAndAddsAMarkAndOneGemShortIsRefused) {
  // The upgrade button needs the whole skill list enabled; with one gene missing, head3 would
  // offer no upgrade.
  for (Gene& gene : dog().skills)
    gene.enabled = true;
  title.game().gameVars.tutorial.lab_new = -1;
  const auto cost = dog().returnSkillById("head3")->gene.cost;
  std::array<int, 4> gems = cost;
  gems[1] -= 1;
  title.game().gameVars.gems = gems;
  // The genes were changed behind the lab's back, so the tree has to be refreshed by hand before
  // it is opened.
  lab()->updateGenes();
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head3");
  title.frames(1.2);
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "upgrade cost:");
  ASSERT_TRUE(lab()->genes_mc->getChildByName("btn_upgrade")->visible());
  EXPECT_FALSE(lab()->genes_mc->getChildByName("btn_submit")->visible());
  tapIn(*lab()->genes_mc, "btn_upgrade");
  // A refusal opens a question whose yes leads to a gem pack. It is closed again below so that the
  // next tap reaches the button.
  EXPECT_EQ(title.game()._ui->_yesFunction, "showShopGemsPack1");
  EXPECT_EQ(dog().returnSkillById("head3")->upgrade, 0);
  title.game()._ui->showYesNo(false);

  gems[1] += 1;
  title.game().gameVars.gems = gems;
  lab()->updateUp();
  // Makes sure the bar shows the full purse first; otherwise the "0" checked at the end would
  // prove nothing.
  ASSERT_EQ(text(*lab()->up_mc, "gems_1"), std::to_string(gems[1]));
  tapIn(*lab()->genes_mc, "btn_upgrade");
  // Index 2 is head3's place in the stored skill list, one after head2.
  EXPECT_EQ(saved()["availableCreatures"][0]["skills"][2]["upgrade"], 1);
  EXPECT_EQ(saved()["gameVars"]["gems"], nlohmann::json::array({0, 0, 0, 0}));
  EXPECT_EQ(text(*lab()->genes_mc, "attack_sp/head3/upgrade_txt"), "<");
  EXPECT_EQ(text(*lab()->up_mc, "gems_1"), "0") << "the top bar shows what was paid";
}

TEST_F(LabScene, AGenesCostIsShownAffordableWithExactlyEnoughGems) {
  title.game().gameVars.tutorial.lab_new = -1;
  const std::array<int, 4> cost = dog().returnSkillById("arm2")->gene.cost;
  // The first case takes one gem away, so a cost of 0 would give a negative purse and no real
  // border.
  ASSERT_GT(cost[0], 0);
  struct Case {
    const char* rule;
    int short0; // gems of the first kind below the cost
    bool nomoney;
  };
  const Case cases[] = {{"one gem short of the first kind", 1, true}, {"exactly the cost", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::array<int, 4> gems = cost;
    gems[0] -= c.short0;
    title.game().gameVars.gems = gems;
    lab()->updateGenes();
    tapIn(*lab()->lab_mc, "btn_genes");
    EXPECT_EQ(Scenario::below(*lab()->genes_mc, "attack_sp/arm2/nomoney").visible(), c.nomoney);
    tapIn(*lab()->genes_mc, "attack_sp/arm2");
    title.frames(1.2);
    EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "mutation cost:");
    for (int k = 0; k < 4; ++k) {
      const auto& figure = dynamic_cast<engine::TextField&>(
          Scenario::below(*lab()->genes_mc, "bottle/geneInfo/cost" + std::to_string(k + 1) + "_txt"));
      EXPECT_EQ(figure.text(), std::to_string(cost[k])) << k;
      // Compared kind by kind: in the short case the first figure is red and the other three stay
      // white, and with the exact cost all four are white.
      EXPECT_EQ(figure.format().color, k == 0 && c.nomoney ? 0xE03030u : 0xFFFFFFu)
          << "red only where gems are short, " << k;
    }
    // Starts the next case from a closed genes window and an empty selection. After the last case
    // the purse still holds exactly the cost, which the mutation below then spends.
    ASSERT_TRUE(reenter());
  }
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/arm2");
  title.frames(1.2);
  tapIn(*lab()->genes_mc, "btn_submit");
  EXPECT_TRUE(dog().returnSkillById("arm2")->enabled) << "exactly enough pays for the mutation";
  EXPECT_EQ(title.game().gameVars.gems, (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(LabScene, ASecondSelectionDuringTheFoldShowsOnlyItsOwnPanel) {
  title.game().gameVars.tutorial.lab_new = -1;
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  // Too short for the first panel to finish, so arm2 is chosen while head2's is still moving. A
  // late fill for head2 would show "free mutation!" instead of arm2's cost.
  title.frames(0.2);
  tapIn(*lab()->genes_mc, "attack_sp/arm2");
  title.frames(1.2);
  EXPECT_EQ(lab()->gene_currentSelected, "arm2");
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/name_txt"),
            title.game()._txt->text(dog().returnSkillById("arm2")->gene.name));
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "mutation cost:");
}

TEST_F(LabScene, AGeneAboveTheCreaturesLevelNamesTheLevelItWaitsFor) {
  title.game().gameVars.tutorial.lab_new = -1;
  // One below the gate: at level 9 the gene is locked and names 10. Its cost stays visible, but
  // the mutate button is not offered.
  dog().level = 9;
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head5");
  title.frames(1.2);
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "higher level required: 10");
  EXPECT_TRUE(Scenario::below(*lab()->genes_mc, "bottle/geneInfo/icon_mc/lock").visible());
  EXPECT_TRUE(Scenario::below(*lab()->genes_mc, "bottle/geneInfo/cost1_mc").visible());
  EXPECT_FALSE(lab()->genes_mc->getChildByName("btn_submit")->visible());
}

TEST_F(LabScene, ALockedGeneShowsItsLockStandingStillWhenSelected) {
  title.game().gameVars.tutorial.lab_new = -1;
  tapIn(*lab()->lab_mc, "btn_genes");
  zembra::Movie& icon = child(*lab()->genes_mc, "attack_sp/head5");
  ASSERT_EQ(std::any_cast<scenes::GeneIconRecord&>(icon.tmpObj).currentState, "idle_lock");
  zembra::Movie& lock = child(icon, "lock");
  EXPECT_TRUE(lock.visible()) << "the tree shows the lock";
  // Standing still means something only for a mark with more than one frame.
  EXPECT_GT(lock.numFrames(), 1) << "the mark has an animation of its own";
  tapIn(*lab()->genes_mc, "attack_sp/head5");
  title.frames(1.2);
  EXPECT_EQ(title.traced("Uncaught"), 0);
  EXPECT_EQ(lab()->gene_currentSelected, "head5");
  EXPECT_TRUE(lock.visible());
  EXPECT_EQ(lock.state(), zembra::Movie::STOPPED);
  // Half a second later the lock must be on this same frame, although the icon around it is
  // playing.
  const int frame = lock.frame();
  title.frames(0.5);
  EXPECT_EQ(lock.frame(), frame) << "the selected icon plays, its lock stands still";
  EXPECT_TRUE(Scenario::below(*lab()->genes_mc, "bottle/geneInfo/icon_mc/lock").visible());
  EXPECT_FALSE(lab()->genes_mc->getChildByName("btn_submit")->visible());
}

TEST_F(LabScene, OverlappingMutationsLeaveTheStationWhereItStood) {
  zembra::Movie& station = child(*lab()->lab_mc, "dog_station");
  const double x = station.x();
  const double y = station.y();
  lab()->mutateCreature();
  title.frames(1.3);
  // Starts a second run 1.3 s into the first, while the station is in motion. If a run took the
  // current position as its resting place, the station would end up displaced.
  lab()->mutateCreature();
  title.frames(6);
  EXPECT_DOUBLE_EQ(station.x(), x);
  EXPECT_DOUBLE_EQ(station.y(), y);
}

TEST_F(LabScene, ALookChangeIsRefusedAt99CoinsAndMadeAt100) {
  // Enabled by hand rather than by mutating, since a mutation would put the look on and leave no
  // change to buy.
  dog().returnSkillById("head2")->enabled = true;
  dog().returnSkillById("head2")->justAdded = false;
  lab()->updateGenes();
  tapIn(*lab()->lab_mc, "btn_genes");
  title.game().gameVars.tutorial.lab_new = -1;
  title.game().gameVars.money = 99;
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  title.frames(1.2);
  zembra::Movie& look = child(*lab()->genes_mc, "btn_change_look");
  ASSERT_TRUE(look.visible());
  tapIn(*lab()->genes_mc, "btn_change_look");
  // At 99 coins the tap only asks about a coin pack and takes nothing. At exactly 100 the change
  // is made and the saved purse is 0.
  EXPECT_EQ(title.game()._ui->_yesFunction, "showShopMoneyPack1");
  EXPECT_EQ(title.game().gameVars.money, 99);
  title.game()._ui->showYesNo(false);
  title.game().gameVars.money = 100;
  tapIn(*lab()->genes_mc, "btn_change_look");
  EXPECT_EQ(saved()["gameVars"]["money"], 0);
  EXPECT_EQ(saved()["availableCreatures"][0]["look"][6]["frame"], 1);
}

// The lab closed from the pause menu at each stage of its loading frees what exists and nothing more.
TEST(LabTeardown, ClosingAtEachLoadingStageIsClean) {
  struct Case {
    const char* name;
    std::function<bool(scenes::WindowsScene&)> reached;
  };
  // The stages follow the order of loading: first no lab movie, then a movie without a creature,
  // then both. Each predicate holds in its own stage alone.
  const Case cases[] = {
      {"before the lab library", [](scenes::WindowsScene& lab) { return lab.lab_mc == nullptr; }},
      {"before the creature", [](scenes::WindowsScene& lab) { return lab.lab_mc && !lab._player; }},
      {"set up", [](scenes::WindowsScene& lab) { return lab._player != nullptr; }},
  };
  for (const Case& c : cases) {
    Scenario title;
    title.boot();
    title.game().showScene("scenes::WindowsScene");
    bool reached = false;
    // The limit turns a stage that never comes into a failed test instead of an endless loop. The
    // check runs after each frame, so the lab is closed on the first frame of its stage.
    for (int frame = 0; frame < 600 && !reached; ++frame) {
      title.driver.frame();
      auto* lab = dynamic_cast<scenes::WindowsScene*>(title.game().mCurrentScene.get());
      reached = lab && c.reached(*lab);
    }
    ASSERT_TRUE(reached) << c.name;
    title.game().closeScene();
    // Gives loads that were under way time to finish after the close, when there is no lab left to
    // receive them.
    title.frames(3);
    EXPECT_EQ(title.game().mCurrentScene, nullptr) << c.name;
    EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr) << c.name;
    EXPECT_NE(Game::assets->getTexture("background"), nullptr) << c.name;
    EXPECT_NE(title.game().mMainMenu, nullptr) << c.name;
  }
}

TEST_F(LabScene, TheCreatureSelectUnlocksTheRatAtExactly20000Coins) {
  tapIn(*lab()->lab_mc, "animals/btn");
  ASSERT_TRUE(lab()->charSelect_mc_visible);
  zembra::Movie& window = *lab()->charSelect_mc;
  // Opening the window is enough to set both flags, before anything is chosen in it.
  EXPECT_TRUE(title.game().gameVars.tutorial.newrat);
  EXPECT_TRUE(title.game().gameVars.tutorial.newturtle);
  screenshot("lab_creature_select");
  // One coin short: the purse stays at 19999 and the coin pack question opens. With 20000 the
  // price is paid in full and 0 is left.
  title.game().gameVars.money = 19999;
  tapIn(window, "animals4/unlockforingamemoney");
  EXPECT_EQ(title.game()._ui->_yesFunction, "showShopMoneyPack1");
  EXPECT_EQ(title.game().gameVars.money, 19999);
  title.game()._ui->showYesNo(false);
  title.game().gameVars.money = 20000;
  lab()->updateUp();
  tapIn(window, "animals4/unlockforingamemoney");
  EXPECT_EQ(saved()["gameVars"]["money"], 0);
  EXPECT_EQ(saved()["availableCreatures"][2]["available"], true);
  EXPECT_EQ(text(*lab()->up_mc, "money_txt"), "0");
  // The slot itself remains after the purchase; just its unlock button is gone.
  EXPECT_EQ(Scenario::below(window, "animals4").name(), "animals4");
  EXPECT_EQ(engine::Driver::findBelow(window, "animals4/unlockforingamemoney"), nullptr);
}

TEST_F(LabScene, ChoosingTheRatReloadsTheLabForItAndResetsTheChain) {
  title.game().gameVars.money = 20000;
  // Leftovers of an earlier fight, planted so that their clearing can be seen: a ticket still kept
  // would carry over to the new creature.
  title.game().selectedTournament = FightTicket::tutorialFight();
  title.game().lastWonObj = WonEvent{true, "enemy", 1, std::nullopt};
  tapIn(*lab()->lab_mc, "animals/btn");
  tapIn(*lab()->charSelect_mc, "animals4/unlockforingamemoney");
  tapIn(*lab()->charSelect_mc, "animals4/buy");
  title.frames(0.1);
  ASSERT_TRUE(framesUntil(
      title.driver, [this] { return lab() && lab()->_player && lab()->playerCreature == "rat"; }, "the rat's lab"));
  EXPECT_EQ(title.game().selectedChar, "rat");
  EXPECT_FALSE(title.game().selectedTournament) << "no fight ticket after a creature choice";
  EXPECT_FALSE(title.game().lastWonObj.won);
  EXPECT_EQ(saved()["selectedCreature"], "rat");
  EXPECT_EQ(saved()["gameVars"]["tutorial"]["lab_new"], -1);
  EXPECT_EQ(saved()["gameVars"]["currentMode"], "worldcup");
  EXPECT_EQ(Game::assets->getByteArray("dog"), nullptr) << "the dog's archive is freed";
  EXPECT_NE(Game::assets->getByteArray("windows"), nullptr);
}

TEST_F(LabScene, TheFirstVisitsTipsLeadFromGenesToMutateAndPlay) {
  const zembra::Movie& genesButton = child(*lab()->lab_mc, "btn_genes");
  EXPECT_FALSE(ui().showingTutorialTip) << "the entry tip waits a second";
  // Covers the one second delay and the tip's entrance; the position is checked once it has
  // stopped moving.
  title.frames(1.6);
  EXPECT_TRUE(tipShown(txt("tut_textLab") + txt("tut_clickGenes"), genesButton.x() - 160, genesButton.y() - 110,
                       "bottom-right"));
  tapIn(*lab()->lab_mc, "btn_genes");
  title.frames(0.6);
  EXPECT_TRUE(tipShown(txt("tut_clickNew"), 345, 300, "top-left"));
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  EXPECT_FALSE(ui().showingTutorialTip);
  title.frames(0.6);
  EXPECT_FALSE(ui().showingTutorialTip) << "the mutate tip waits 0.75 s";
  // Adds up to 1.3 s after the tap. At 0.6 s the 0.75 s delay was still running, and now the tip
  // is in place.
  title.frames(0.7);
  EXPECT_TRUE(tipShown(txt("tut_clickMutate"), 470, 415, "bottom-right"));
  screenshot("lab_tip_mutate");
  tapIn(*lab()->genes_mc, "btn_submit");
  EXPECT_FALSE(ui().showingTutorialTip);
  title.frames(2.3);
  EXPECT_FALSE(ui().showingTutorialTip) << "the play tip waits for the station";
  // Brings the time since the mutation to 3.1 s. At 2.3 s the station was still busy and the tip
  // had to hold back.
  title.frames(0.8);
  EXPECT_TRUE(tipShown(txt("tut_clickPlay"), 600, 340, "bottom-right"));
  screenshot("lab_tip_play");
}

TEST_F(LabScene, ATipStillWaitingIsDroppedOnceThePlayerHasMovedOn) {
  tapIn(*lab()->lab_mc, "btn_genes");
  // The window was opened before the entry tip's second was up. By 1.6 s that tip would have
  // replaced this one had it not been dropped.
  title.frames(1.6);
  EXPECT_TRUE(tipShown(txt("tut_clickNew"), 345, 300, "top-left")) << "the entry tip does not follow";

  title.game().gameVars.tutorial.lab_new = -1;
  // Opens the second tournament, which makes the stimpack tip due on entry. The shop is then
  // opened before its delay is over.
  dog().worldCup.tournament.at(1).levels.at(0).locked = false;
  ASSERT_TRUE(reenter());
  tapIn(*lab()->lab_mc, "btn_shop");
  title.frames(1);
  EXPECT_TRUE(ui()._shop_mc->visible());
  EXPECT_FALSE(ui().showingTutorialTip) << "no stimpack tip over the shop";
}

TEST_F(LabScene, ALabEnteredAfterAMutationButBeforePlayPointsAtPlayAtOnce) {
  title.game().gameVars.tutorial.lab_new = 3;
  ASSERT_TRUE(reenter());
  // Sooner than the usual one second wait for an entry tip. The second check, at 1.6 s, is late
  // enough to catch a genes tip that came after it.
  title.frames(0.6);
  EXPECT_TRUE(tipShown(txt("tut_clickPlay"), 600, 340, "bottom-right"));
  title.frames(1);
  EXPECT_TRUE(tipShown(txt("tut_clickPlay"), 600, 340, "bottom-right")) << "no genes tip follows";
}

TEST_F(LabScene, TheSecondVisitsTipsLeadThroughTheSupportTreeToOnhead3) {
  TutorialFlags& flags = title.game().gameVars.tutorial;
  flags.lab_new = -1;
  flags.lab_mutate = 0;
  ASSERT_TRUE(reenter());
  title.frames(1.6);
  // Fetched after reenter(), since the button of the earlier lab went with it.
  const zembra::Movie& genesButton = child(*lab()->lab_mc, "btn_genes");
  EXPECT_TRUE(tipShown(txt("tut_clickGenes"), genesButton.x() - 160, genesButton.y() - 110, "bottom-right"));
  tapIn(*lab()->lab_mc, "btn_genes");
  EXPECT_FALSE(ui().showingTutorialTip) << "opening the window hides the tip";
  title.frames(1);
  EXPECT_TRUE(tipShown(txt("tut_clickSupport"), 225, 205, "top-right"));
  zembra::Movie& genes = *lab()->genes_mc;
  tapIn(genes, "btn_shield");
  // At step 0 the defence tab is ignored, so the tip pointing at the support tab has to stay up.
  EXPECT_TRUE(ui().showingTutorialTip) << "the defence tab does not answer";
  tapIn(genes, "btn_heal");
  EXPECT_EQ(flags.lab_mutate, 2);
  title.frames(0.6);
  EXPECT_TRUE(tipShown(txt("tut_clickGene"), 385, 300, "top-left"));
  tapIn(genes, "support_sp/onhead3");
  EXPECT_EQ(flags.lab_mutate, 3);
  EXPECT_FALSE(ui().showingTutorialTip);
  title.frames(1.3);
  EXPECT_TRUE(tipShown(txt("tut_clickMutate"), 470, 415, "bottom-right"));
  // Going back drops the chain from step 3 to 1, so the next opening of the window leads the
  // player through it again.
  tapIn(genes, "btn_back");
  EXPECT_FALSE(ui().showingTutorialTip) << "back to the lab window hides the tip";
  EXPECT_EQ(flags.lab_mutate, 1);
}

TEST_F(LabScene, OneGenesPressOnAsiaWithEveryGeneMutatedSetsBothFlagsAndLeavesTheUpgradeTip) {
  TutorialFlags& flags = title.game().gameVars.tutorial;
  flags.lab_new = -1;
  for (Gene& gene : dog().skills)
    gene.enabled = true;
  dog().worldCup.tournament.at(2).levels.at(0).locked = false;
  title.frames(1.6);
  tapIn(*lab()->lab_mc, "btn_genes");
  // The flags are checked before a tip has had time to appear, so they record the press and not
  // the showing. Both are set, yet the upgrade tip is the one left on screen.
  EXPECT_TRUE(flags.changelook) << "set at the press";
  EXPECT_TRUE(flags.upgrade);
  title.frames(1.1);
  EXPECT_TRUE(tipShown(txt("tut_upgradeGene"), 345, 300, "top-left"));
  tapIn(*lab()->genes_mc, "btn_back");
  tapIn(*lab()->lab_mc, "btn_genes");
  title.frames(1.1);
  EXPECT_FALSE(ui().showingTutorialTip) << "each tip is given once";
}

TEST_F(LabScene, TheSkillIconShowsItsTooltipWhileHeld) {
  title.game().gameVars.tutorial.lab_new = -1;
  // Searches for an attack gene that carries an active skill instead of naming one, since the
  // skill icon appears for such genes. The attack tree is the one open first, so no tab has to be
  // tapped.
  const auto active = std::find_if(dog().skills.begin(), dog().skills.end(),
                                   [](const Gene& gene) { return gene.active && gene.type == "attack"; });
  ASSERT_NE(active, dog().skills.end());
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/" + active->gene.icon);
  title.frames(1.2);
  engine::DisplayObject& skillIcon = Scenario::below(*lab()->genes_mc, "bottle/geneInfo/skillicon_mc");
  ASSERT_TRUE(skillIcon.visible());
  // Pressed without release: the tooltip must live exactly as long as the finger is down.
  title.driver.press(skillIcon);
  title.driver.frame();
  EXPECT_TRUE(ui().showingTip);
  EXPECT_EQ(text(*ui()._tip_mc, "title_txt"), txt(active->active->name));
  EXPECT_EQ(text(*ui()._tip_mc, "txt_txt"), txt(active->active->txt));
  title.driver.release(skillIcon);
  title.driver.frame();
  EXPECT_FALSE(ui().showingTip);
}

TEST_F(LabScene, ACreaturesSlotTellsAboutItAndItsFreeGenesWhileHeld) {
  struct Case {
    const char* name;
    int freeGenes;
    std::string line;
  };
  // No line is added for 0, the singular text is used for 1 and the plural for 3. The genes change
  // after the window is built, so the count must be taken at the press.
  const Case cases[] = {
      {"no free gene", 0, ""},
      {"one free gene", 1, "\n+1 " + txt("freeGene")},
      {"three free genes", 3, "\n+3 " + txt("freeGenes")},
  };
  auto& rat = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("rat"));
  tapIn(*lab()->lab_mc, "animals/btn");
  zembra::Movie& window = *lab()->charSelect_mc;
  ASSERT_NE(engine::Driver::findBelow(window, "animals4/new_one"), nullptr);
  engine::DisplayObject& area = Scenario::below(window, "animals4/info_sp");
  for (const Case& c : cases) {
    // Marks the first freeGenes skills and clears the others, so nothing is left from the case
    // before. With 3, skills 0, 1 and 2 are free.
    for (std::size_t i = 0; i < rat.skills.size(); ++i)
      rat.skills[i].justAdded = static_cast<int>(i) < c.freeGenes;
    title.driver.press(area);
    title.driver.frame();
    EXPECT_TRUE(ui().showingTip) << c.name;
    EXPECT_EQ(text(*ui()._tip_mc, "title_txt"), txt("rat_name")) << c.name;
    EXPECT_EQ(text(*ui()._tip_mc, "txt_txt"), txt("rat_info") + c.line) << c.name;
    // The "new" badge was there when the window opened and is gone once the slot has been pressed.
    EXPECT_EQ(engine::Driver::findBelow(window, "animals4/new_one"), nullptr) << c.name;
    title.driver.release(area);
    title.driver.frame();
    EXPECT_FALSE(ui().showingTip) << c.name;
  }
}

TEST_F(LabScene, AnInterstitialAskedForDefersTheSetUpWhichThenRunsOnce) {
  title.game().showInterstAdsAfterLoadingComplete = true;
  // Remembers how many commands had been given before, so the searches below see just those of the
  // new entry.
  const std::size_t before = title.game().ads().adCommands().size();
  ASSERT_TRUE(reenter());
  EXPECT_FALSE(title.game().showInterstAdsAfterLoadingComplete) << "cleared before the ad is asked for";
  const auto& commands = title.game().ads().adCommands();
  const auto shown = std::find(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end(),
                               std::string("showInterstitial"));
  ASSERT_NE(shown, commands.end());
  // Has to hold before the command after the interstitial is read.
  ASSERT_NE(shown + 1, commands.end());
  EXPECT_EQ(*(shown + 1), "preloadInterstitial") << "the next interstitial is preloaded once the lab is set up";
  EXPECT_EQ(std::count(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end(),
                       std::string("showInterstitial")),
            1);
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/name_txt"), dog().getCreatureName());
  EXPECT_TRUE(Game::inst->nowPlaying);

  // A second run of the continuation refreshes the lab and builds nothing twice.
  const int genesChildren = lab()->genes_mc->numChildren();
  const int monitorChildren = child(*lab()->lab_mc, "monitor").numChildren();
  title.game().doAds("showInterstitial", "windows-continueSetupCreature");
  EXPECT_EQ(commands.back(), "preloadInterstitial");
  EXPECT_EQ(lab()->genes_mc->numChildren(), genesChildren);
  EXPECT_EQ(child(*lab()->lab_mc, "monitor").numChildren(), monitorChildren);
  title.frames(3);
  // The lab must still answer after the second run: one tap selects the gene and one mutates it.
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  title.frames(1.2);
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "free mutation!");
  tapIn(*lab()->genes_mc, "btn_submit");
  EXPECT_EQ(saved()["availableCreatures"][0]["skills"][1]["enabled"], true);
}

TEST_F(LabScene, TheLabsContinuationDoesNothingOnAnotherScreen) {
  tapIn(*lab()->lab_mc, "btn_back");
  title.frames(0.5);
  ASSERT_EQ(title.game().currentShowingScene, "mainMenu");
  title.game().doAds("showInterstitial", "windows-continueSetupCreature");
  // The continuation would end with a preload, so the interstitial being the last command shows
  // that it did not go on.
  EXPECT_EQ(title.game().ads().adCommands().back(), "showInterstitial") << "nothing is preloaded";
}

// The stimpack tutorial's road: Europe's four cups won, the record saved, the game started again on it, the
// tip pointing at SHOP, and the shop opening on the stimpack once.
TEST(LabStimpack, OnceAfricaIsOpenTheShopOpensOnTheStimpackOnce) {
  // Declared outside the block because it has to outlive the first game, which is destroyed before
  // the second one boots from it.
  engine::MemoryStorage::Entries record;
  {
    Scenario first;
    first.boot();
    Game& game = first.game();
    TutorialFlags& flags = game.gameVars.tutorial;
    flags.comix = true;
    flags.firstBattle = true;
    flags.lab_new = -1;
    // Exactly the price of the purchase made later, which is why the saved purse ends at 0.
    game.gameVars.money = 900;
    auto& dog = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog"));
    for (const CupLevel& cup : dog.worldCup.tournament.at(0).levels)
      for (std::size_t fight = 0; fight < cup.enemies.size(); ++fight)
        dog.worldCup.winTour(cup.id, flags, game.lastWonObj);
    ASSERT_FALSE(dog.worldCup.tournament.at(1).levels.at(0).locked);
    game.writeSO();
    record = first.savedSlot();
  }

  Scenario title;
  title.boot(record);
  title.tap("play_bt");
  ASSERT_TRUE(labReady(title));
  // Good only until the scene is closed further down; after that the lab is looked up again.
  scenes::WindowsScene& lab = *labOf(title);
  const zembra::Movie& shopButton = dynamic_cast<zembra::Movie&>(Scenario::below(*lab.lab_mc, "btn_shop"));
  title.frames(1.1);
  EXPECT_TRUE(tipShown(txt("tut_stimpack_clickShop"), shopButton.x() + 160, shopButton.y() - 110, "bottom-left"));
  title.screenshot("lab_tip_stimpack");
  title.driver.tap(shopButton);
  title.driver.frame();
  Ui& ui = *title.game()._ui;
  EXPECT_TRUE(ui._shop_mc->visible());
  EXPECT_FALSE(ui.showingTutorialTip) << "the shop hides the tip";
  EXPECT_EQ(ui.showingShopCat, "lab");
  engine::DisplayObject& info = Scenario::below(ui.shop().art(), "itemInfo");
  // The shop opens with the item already picked, so the player can buy without searching for it.
  EXPECT_TRUE(info.visible()) << "the stimpack is shown";
  EXPECT_EQ(dynamic_cast<engine::TextField&>(Scenario::below(info, "name_txt")).text(),
            txt(ui._items.at("stimpack").name));
  title.driver.tap(Scenario::below(info, "buy_btn"));
  title.driver.frame();
  const nlohmann::json saved = title.savedRecord();
  EXPECT_EQ(saved["gameVars"]["tutorial"]["stimpack"], true);
  EXPECT_EQ(saved["gameVars"]["money"], 0);
  EXPECT_EQ(saved["shopItems"]["stimpack"], 10) << "ten stimpack fights";

  // The shop is closed first so that the reopening below is a fresh one, made after the stimpack
  // flag was set.
  ui.showShop("", false);
  title.game().closeScene("WindowsScene");
  ASSERT_TRUE(labReady(title));
  title.frames(1.1);
  EXPECT_FALSE(ui.showingTutorialTip) << "the tip is given once";
  title.driver.tap(Scenario::below(*labOf(title)->lab_mc, "btn_shop"));
  title.driver.frame();
  EXPECT_TRUE(ui._shop_mc->visible());
  // The same button now opens the plain shop: the tutorial flag is set, so no item is picked in
  // advance.
  EXPECT_FALSE(info.visible()) << "no item is shown";
}

} // namespace
