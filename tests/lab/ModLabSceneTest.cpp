/*
 * Plays the mod lab through the running game: each test starts on the map, taps through to the lab
 * and then works with taps, drags and elapsed time, comparing what is shown with the challenge
 * record and the saved data. The fixture's helpers find display objects by path and wait for
 * loading to end. They look the lab up anew at each use, because leaving and re-entering changes
 * the current scene. Battles are not fought to the end: a test writes the outcome into the record
 * and re-enters the lab, which reacts to it while setting itself up.
 */
#include "MapFixture.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Random.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/ModChallengeStats.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsModScene.h"
#include "scenes/WindowsScene.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// These three lists share one index, so entry c of each belongs to the same category: its gene
// type, its tab button and its pool.
const char* const kCategories[] = {"attack", "defence", "support", "special"};
const char* const kTabs[] = {"btn_attack", "btn_shield", "btn_heal", "btn_special"};
const char* const kPools[] = {"attack_sp", "defence_sp", "support_sp", "special_sp"};

// The real game on the map with the challenges open, from which the SECRET LAB dot leads to the mod lab.
class ModLab : public testing::Test {
public:
  void SetUp() override {
    g.creature().level = 6;
    TutorialFlags& flags = g.game().gameVars.tutorial;
    flags.challenges = true;
    flags.pvp = true;
    g.game().gameVars.currentMode = "challenge";
    scenes::MapScene& map = g.openMap();
    g.driver.advance(1);
    g.driver.tap(*map.map_mc->childByName("challengeDotMod"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use lab()
    // without checking it first.
    ASSERT_TRUE(ready());
  }

  // Null while another scene is current. Fetch it again after reenter() instead of keeping the
  // pointer.
  scenes::WindowsModScene* lab() const { return dynamic_cast<scenes::WindowsModScene*>(g.game().mCurrentScene.get()); }
  testing::AssertionResult ready() {
    // The order matters: lab() is tested for null before its window is read. The window alone is
    // not enough, as the loading sign must be gone too.
    return framesUntil(
        g.driver, [this] { return lab() && lab()->currentWindow && !g.driver.tryFind("loading"); }, "the mod lab");
  }
  // The scene shown anew, as the battle's results lead back to it.
  testing::AssertionResult reenter() {
    // closeScene() is given the scene to go to, not the one being left; the same call with
    // "MapScene" leads to the map.
    g.game().closeScene("WindowsModScene");
    return ready();
  }
  ModChallengeState& mod() const { return *g.game().gameVars.challenges.mod; }
  // The path must exist below the parent, because the result is dereferenced at once.
  engine::DisplayObject& in(engine::DisplayObject& parent, const std::string& path) const {
    return *engine::Driver::findBelow(parent, path);
  }
  // Casting to a reference throws std::bad_cast when the object is not a text field, so a wrong
  // path ends the test here.
  std::string text(engine::DisplayObject& parent, const std::string& path) const {
    return dynamic_cast<engine::TextField&>(in(parent, path)).text();
  }
  std::string frameOf(const std::string& slot) const {
    // The art's slot frames, one a label.
    static const char* const kFrames[] = {"block", "default", "lose", "win", "heal", "heal_lose", "heal_win"};
    // The zero-based frame number picks the label, so the list must keep the order of the art's
    // frames, 0 to 6.
    auto& movie = dynamic_cast<zembra::Movie&>(in(*lab()->lab_mc, "levels/" + slot));
    return kFrames[movie.frame()];
  }
  // The extra frame lets the game act on the tap before the caller checks anything.
  void tapIn(engine::DisplayObject& parent, const std::string& path) {
    g.driver.tap(in(parent, path));
    g.driver.frame();
  }
  engine::Point centre(engine::DisplayObject& object) const { return g.driver.centreOf(object); }
  // Drags the pool's `k`-th icon of the shown category onto the holder's slot `slot` (1 to 8).
  void dragGene(int category, int k, int slot) {
    // category and k count from 0 but slot from 1, as in the holder's names. picks() counts from
    // 0, so holder slot 7 is entry 6 of useGenes().
    auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(in(*lab()->genes_mc, kPools[category]));
    engine::DisplayObject& icon = *pool.getChildAt(k);
    g.driver.drag(centre(icon), centre(in(*lab()->genes_mc, "holder/it" + std::to_string(slot))), 40);
    g.driver.frame();
  }
  // Builds a dog from the first two genes of each pool, as a player does with the mouse.
  void createDog() {
    // The first draw of this seed picks the dog.
    std::uint64_t seed = 1;
    // Tries seeds from 1 upwards until the first draw falls below 0.25.
    while (engine::Random(seed).next() >= 0.25)
      ++seed;
    // Has to be installed before the tap on the create button, since that tap leads to the draw
    // for the animal.
    g.game().logicRandom() = engine::Random(seed);
    tapIn(*lab()->lab_mc, "btn_create");
    // A failed ASSERT in this helper returns from the helper alone; the calling test carries on.
    ASSERT_TRUE(framesUntil(
        g.driver, [this] { return lab()->genes_mc_visible && !g.driver.tryFind("loading"); }, "the genes window"));
    ASSERT_EQ(lab()->playerCreature, "dog");
    for (int c = 0; c < 4; ++c) {
      // The attack pool is the one shown at first, so it needs no tab.
      if (c > 0)
        tapIn(*lab()->genes_mc, kTabs[c]);
      for (int k = 0; k < 2; ++k) {
        // Checked before each of the eight drops, so a button that appeared after seven genes
        // would fail here.
        EXPECT_FALSE(in(*lab()->genes_mc, "btn_submit").visible());
        // The slot number gives each category its own pair: c = 0 fills slots 1 and 2, c = 3 fills
        // 7 and 8.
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
  // Without a creature the track, the play button and the heal button stay hidden, which leaves
  // creation as the way on.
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
    // Placed icons remain children of their pool, so each pool still counts nine after two of its
    // genes went to the holder.
    auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(in(*lab()->genes_mc, kPools[c]));
    EXPECT_EQ(pool.numChildren(), 9) << kCategories[c];
  }
  // Taken before the submit button is tapped, to be compared with the saved genes afterwards.
  const auto chosen = lab()->picks().useGenes();
  PlayableCreature& dog = *lab()->_player;
  // Dividing the zero-based slot by 2 gives its category: slot 5 gives 2, which is support.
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
  // Worked out from the chosen genes and not written as a number, since the pools are drawn at
  // random. The cast drops a fraction before the comparison.
  const int life = static_cast<int>(modChallengeStats(dog, {chosen.begin(), chosen.end()}).life);
  EXPECT_EQ(saved.at("life"), life);
  EXPECT_EQ(saved.at("maxlife"), life);
  EXPECT_TRUE(g.game().gameVars.tutorial.modchallenge);
  g.driver.advance(4);
  EXPECT_TRUE(in(*lab()->lab_mc, "levels").visible());
  // On a fresh track slot 1 is open and slot 2 blocked, while the fifth slot wears its own heal
  // frame even before it can be played.
  EXPECT_EQ(frameOf("sp1"), "default");
  EXPECT_EQ(frameOf("sp2"), "block");
  EXPECT_EQ(frameOf("sp5"), "heal");
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/_l_txt"), std::to_string(life));
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/name_txt"), mod().name);
}

TEST_F(ModLab, TheMapFindsThePlayersOwnStatsAfterTheModLab) {
  createDog();
  g.driver.advance(0.6);
  tapIn(*lab()->genes_mc, "btn_submit");
  ASSERT_TRUE(ready());
  g.driver.advance(4);
  // This reference is used on the map and after the battle too, so the test relies on the creature
  // object outliving the lab scene.
  PlayableCreature& dog = *lab()->_player;
  ASSERT_EQ(dog.life, mod().maxlife) << "the lab shows the mod stats";
  tapIn(*lab()->lab_mc, "btn_back");
  ASSERT_TRUE(framesUntil(
      g.driver, [this] { return g.map() && g.map()->map_mc; }, "the map"));
  // Stats are taken before calculateStats() is called. Had the map kept the mod numbers, the call
  // would change them and the comparison would fail.
  const CreatureStats held{dog.crit, dog.attack, dog.defence, dog.heal, dog.evasion, static_cast<double>(dog.life)};
  dog.calculateStats();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(held,
            (CreatureStats{dog.crit, dog.attack, dog.defence, dog.heal, dog.evasion, static_cast<double>(dog.life)}));
  // Guards the comparison above, which would prove little if the dog's own life happened to equal
  // the mod life.
  EXPECT_NE(dog.life, mod().maxlife);
  const int own = dog.life;

  // A mod fight left for the map, once the battle has lent the dog the mod stats.
  g.game().closeScene("WindowsModScene");
  ASSERT_TRUE(ready());
  g.driver.advance(4);
  tapIn(*lab()->lab_mc, "btn_play");
  ASSERT_TRUE(framesUntil(
      g.driver, [this] { return g.game().currentShowingScene == "scenes::BattleScene"; }, "the battle"));
  g.driver.advance(3);
  // The battle is broken off here, not played out, and the dog's own stats must still come back.
  g.game().closeScene("MapScene");
  ASSERT_TRUE(framesUntil(
      g.driver, [this] { return g.map() && g.map()->map_mc; }, "the map"));
  EXPECT_EQ(dog.life, own);
}

TEST_F(ModLab, AWrongCategoryIsRefusedAndARefilledSlotKeepsTheSubmitButtonStill) {
  // Ends with the special pool shown and the eight slots filled; both drops below depend on that.
  createDog();
  auto& submit = in(*lab()->genes_mc, "btn_submit");
  g.driver.advance(1);
  // Compared again after the last drop and another advance(1), so a button that started its
  // entrance over would be caught.
  const double y = submit.y();
  const auto before = lab()->picks().useGenes();
  // The special pool is shown: its third gene dropped on an attack slot is refused, on the first special slot
  // it sends the earlier gene back.
  dragGene(3, 2, 1);
  EXPECT_EQ(lab()->picks().useGenes(), before);
  dragGene(3, 2, 7);
  EXPECT_NE(lab()->picks().useGenes()[6], before[6]);
  auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(in(*lab()->genes_mc, "special_sp"));
  const PlayableCreature& dog = *lab()->_player;
  // Icons are named after their gene's id, which finds the one sent back whatever its place among
  // the children.
  auto& sentBack = dynamic_cast<zembra::Movie&>(*pool.getChildByName(dog.skills.at(before[6]).id));
  // The cast throws if tmpObj holds another type. The state shows that the icon in the pool can be
  // picked again.
  EXPECT_EQ(std::any_cast<scenes::GeneIconRecord&>(sentBack.tmpObj).currentState, "idle_nolock");
  g.driver.advance(1);
  EXPECT_EQ(submit.y(), y);
  EXPECT_TRUE(submit.visible());
}

TEST_F(ModLab, PlayTheTrackThroughAWonFifthALossAndAResurrection) {
  createDog();
  g.driver.advance(0.6);
  tapIn(*lab()->genes_mc, "btn_submit");
  ASSERT_TRUE(ready());
  g.driver.advance(4);
  // Kept from here because the resurrection at the end must give back half of it.
  const int maxlife = mod().maxlife;

  tapIn(*lab()->lab_mc, "btn_play");
  ASSERT_TRUE(g.game().selectedTournament);
  const FightTicket ticket = *g.game().selectedTournament;
  EXPECT_EQ(ticket.challenge, "mod");
  EXPECT_EQ(ticket.tournament, "mod");
  ASSERT_TRUE(ticket.enemy);
  // With no wins yet the level is 8 + 0 and there is no key. The draws are not scripted here, so
  // the coins are checked by their range, 70 to 99.
  EXPECT_EQ(ticket.enemy->level, 8);
  EXPECT_GE(ticket.reward.money, 70);
  EXPECT_LE(ticket.reward.money, 99);
  EXPECT_EQ(ticket.reward.gems[3], 0);
  EXPECT_FALSE(ticket.reward.key);
  EXPECT_TRUE(framesUntil(
      g.driver, [this] { return g.game().currentShowingScene == "scenes::BattleScene"; }, "the battle"));

  // The battle's booking of a won fifth slot, two wins in a row before it.
  mod().winArr = {2, 2, 0, -1, -1};
  // Written by hand in place of two fights: slots 1 and 2 are won and slot 3 is open.
  mod().wins = 2;
  mod().maxwins = 2;
  // The results lead back here with an interstitial first; the set-up goes on when it closes.
  g.game().showInterstAdsAfterLoadingComplete = true;
  ASSERT_TRUE(reenter());
  // The request has been used up by the time the lab is ready.
  EXPECT_FALSE(g.game().showInterstAdsAfterLoadingComplete);
  g.driver.advance(4);
  EXPECT_EQ(frameOf("sp2"), "win");
  EXPECT_EQ(frameOf("sp3"), "default");
  EXPECT_EQ(text(*lab()->lab_mc, "levels/wins_txt"), "Wins: 2");
  g.screenshot("mod_track_two_wins");

  // Five wins fill the track. The lab itself must start the new five on entry, without a button
  // being pressed.
  mod().winArr = {2, 2, 2, 2, 2};
  mod().wins = 5;
  mod().maxwins = 5;
  mod().canrise = 1;
  g.game().lastWonObj.challenge = "mod_win";
  ASSERT_TRUE(reenter());
  g.driver.advance(3);
  // The new five is already saved at this point, before the slots are checked on screen after a
  // further advance(1.5).
  EXPECT_EQ(g.savedRecord()["gameVars"]["challenges"]["mod"]["winArr"], (std::vector<int>{0, -1, -1, -1, -1}));
  g.driver.advance(1.5);
  EXPECT_EQ(frameOf("sp1"), "default");
  EXPECT_EQ(frameOf("sp5"), "heal");
  EXPECT_EQ(text(*lab()->lab_mc, "levels/rise_txt"), "Resurrections: 1 time");

  // A loss in the first slot of the new five.
  mod().winArr = {1, -1, -1, -1, -1};
  // A dead creature with one resurrection left, canrise being 1 from the step above, and money set
  // one coin short of the price.
  mod().dead = true;
  mod().life = 0;
  g.game().lastWonObj.challenge = "mod_lose";
  g.game().gameVars.money = 599;
  ASSERT_TRUE(reenter());
  g.driver.advance(4);
  EXPECT_FALSE(in(*lab()->lab_mc, "btn_play").visible());
  EXPECT_TRUE(in(*lab()->lab_mc, "btn_create").visible());
  ASSERT_TRUE(in(*lab()->lab_mc, "heal_bt").visible());
  // With 599 coins the tap raises a question whose yes leads to the shop; the creature stays dead
  // and no coin is taken.
  tapIn(*lab()->lab_mc, "heal_bt");
  EXPECT_EQ(g.game()._ui->_yesFunction, "showShopMoneyPack1");
  EXPECT_TRUE(mod().dead);
  EXPECT_EQ(g.game().gameVars.money, 599);
  // Answers no, so the second tap starts from the lab with no question open.
  g.game()._ui->showYesNo(false);
  g.game().gameVars.money = 600;
  tapIn(*lab()->lab_mc, "heal_bt");
  EXPECT_EQ(g.game().gameVars.money, 0);
  EXPECT_EQ(text(*lab()->up_mc, "money_txt"), "0") << "the top bar shows what was paid";
  const nlohmann::json saved = g.savedRecord()["gameVars"]["challenges"]["mod"];
  // Integer division, so an odd maximum is rounded down.
  EXPECT_EQ(saved["life"], maxlife / 2);
  EXPECT_EQ(saved["dead"], false);
  EXPECT_EQ(saved["canrise"], 0);
  // The loss stays in slot 1 and slot 2 opens, so the track goes on after the paid resurrection.
  EXPECT_EQ(saved["winArr"], (std::vector<int>{1, 0, -1, -1, -1}));
  EXPECT_TRUE(in(*lab()->lab_mc, "btn_play").visible());
  EXPECT_FALSE(in(*lab()->lab_mc, "heal_bt").visible());
}

// The mod lab's top bar shows what the energy clock and the shop opened from it change, as the other bars do.
TEST_F(ModLab, TheTopBarFollowsTheEnergyClockAndTheShop) {
  struct Case {
    const char* rule;
    std::function<void(ModLab&)> act;
    const char* field;
    const char* shown; // the start of the field's text
  };
  // The cases share one game and run in order. The upgrade has to come last: it raises the maximum
  // from 100 to 120, while the rows before it expect 100. The battery shows that energy may go
  // above the maximum, giving 200/100.
  const Case cases[] = {
      {"the energy clock counts down", [](ModLab& t) { t.g.game().gameVars.energy = 40; }, "energy_txt", "40/100 ("},
      {"a battery used from the bar",
       [](ModLab& t) {
         t.g.game()._ui->_items.at("battery").num = 1;
         t.g.tap("battery_area");
         t.g.tap("shop_mc/use_btn");
       },
       "energy_txt", "200/100"},
      {"an energy upgrade bought in the shop opened from the bar",
       [](ModLab& t) {
         // Exactly the price of the upgrade, so the bar must end at 0.
         t.g.game().gameVars.money = 2000;
         t.g.tap("battery_area");
         t.g.tap("shop_mc/it2");
         t.g.tap("shop_mc/buy_btn");
       },
       "money_txt", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ASSERT_TRUE(reenter());
    c.act(*this);
    g.driver.advance(2.5);
    const std::string shown = text(*lab()->up_mc, c.field);
    // With position 0, rfind can match at the start alone, which makes this a prefix test; the
    // text after the prefix is left unchecked.
    EXPECT_EQ(shown.rfind(c.shown, 0), 0u) << shown;
    // Puts the energy back for the next case and for the 100/120 check after the loop.
    g.game().gameVars.energy = 100;
  }
  const std::string energy = text(*lab()->up_mc, "energy_txt");
  EXPECT_EQ(energy.rfind("100/120", 0), 0u) << "the upgrade's new maximum: " << energy;
}

TEST_F(ModLab, TheGenesWindowMidDrag) {
  // As in createDog(), finds a seed whose first draw is below 0.25 and so gives the dog.
  std::uint64_t seed = 1;
  while (engine::Random(seed).next() >= 0.25)
    ++seed;
  g.game().logicRandom() = engine::Random(seed);
  tapIn(*lab()->lab_mc, "btn_create");
  ASSERT_TRUE(framesUntil(
      g.driver, [this] { return lab()->genes_mc_visible && !g.driver.tryFind("loading"); }, "the genes window"));
  dragGene(0, 0, 1);
  auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(in(*lab()->genes_mc, "attack_sp"));
  const engine::Point from = centre(*pool.getChildAt(0));
  const engine::Point to = centre(in(*lab()->genes_mc, "holder/it2"));
  // The drag is split into press, wait, move and release so that the picture is taken with the
  // icon halfway between pool and holder.
  g.driver.pressAt(from);
  g.driver.advance(0.6);
  g.driver.moveTo({(from.x + to.x) / 2, (from.y + to.y) / 2});
  g.driver.frame();
  g.screenshot("mod_genes_drag");
  g.driver.releaseAt(to);
  g.driver.frame();
  // Slot 1 counted from 0 is the holder's it2.
  EXPECT_TRUE(lab()->picks().filled(1));
}

// The mod lab left at each step of its set-up and during a drag: nothing it scheduled acts later, and its
// archive is released.
TEST_F(ModLab, ClosedAnywhereItLeavesNothingBehind) {
  struct Case {
    const char* step;
    std::function<void(ModLab&)> reach;
  };
  // Each step returns with something still pending. The second one returns right after the tap,
  // while the base animal is being fetched.
  const Case cases[] = {
      {"the windows library loading", [](ModLab&) {}},
      {"the base animal loading", [](ModLab& t) { t.tapIn(*t.lab()->lab_mc, "btn_create"); }},
      {"the genes window during a drag",
       [](ModLab& t) {
         t.tapIn(*t.lab()->lab_mc, "btn_create");
         ASSERT_TRUE(framesUntil(
             t.g.driver, [&t] { return t.lab()->genes_mc_visible && !t.g.driver.tryFind("loading"); }, "genes"));
         auto& pool = dynamic_cast<engine::DisplayObjectContainer&>(t.in(*t.lab()->genes_mc, "attack_sp"));
         const engine::Point from = t.centre(*pool.getChildAt(0));
         t.g.driver.pressAt(from);
         t.g.driver.advance(0.6);
         // The pointer is still pressed when this step returns; leave() releases it once the scene
         // is gone.
         t.g.driver.moveTo({from.x - 40, from.y});
       }},
  };
  const auto leave = [this] {
    g.game().closeScene("MapScene");
    g.driver.frame();
    // A null result means that the asset manager no longer holds the archive.
    EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr);
    g.driver.releaseAt({400, 300});
    // Gives a leftover callback time to act, so that a late change of scene would be seen by the
    // next check.
    g.driver.advance(5);
    EXPECT_EQ(g.game().currentShowingScene, "scenes::MapScene");
  };
  const auto open = [this] {
    g.game().closeScene("WindowsModScene");
    // Waits for the scene object alone and not for its window, so a case can leave while the
    // library is loading; ready() is added where a step needs more.
    return framesUntil(
        g.driver, [this] { return lab() != nullptr; }, "the mod lab scene");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_TRUE(open());
    if (std::string(c.step) != "the windows library loading") {
      ASSERT_TRUE(ready());
    }
    c.reach(*this);
    leave();
  }
  // With a creature: left while its libraries load and during the station.
  mod().baseCreature = "dog";
  // A base animal together with eight genes counts as a creature, so from here on the lab also
  // loads the dog when it opens.
  mod().skills = std::vector<int>{0, 1, 20, 21, 40, 41, 60, 61};
  ASSERT_TRUE(open());
  leave();
  ASSERT_TRUE(open());
  // Stops as soon as the base animal is there, without waiting for the window as ready() does.
  ASSERT_TRUE(framesUntil(
      g.driver, [this] { return lab()->_player != nullptr; }, "the base animal"));
  leave();
  ASSERT_TRUE(open());
  ASSERT_TRUE(ready());
  // Other tests run on for 4 after ready(); leaving after 1.5 cuts into what the lab is still
  // showing.
  g.driver.advance(1.5);
  leave();
}

} // namespace
