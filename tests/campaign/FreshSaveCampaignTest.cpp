#include "Scenario.h"
#include "engine/display/TextField.h"
#include "model/Base64.h"
#include "model/SaveRecord.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/BattleScene.h"
#include "scenes/IntroScene.h"
#include "scenes/MapScene.h"
#include "scenes/WindowsScene.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// One part of the intro comic at the library's 30 frames a second.
constexpr double kPart = 72.0 / 30;

// What an ordinary europe1 fight pays on its results screen: M - floor(M / 4) + floor(random x M / 4) coins for
// the cup table's M of 40, 60, 70 and 80, and the table's gems as they stand.
struct Pay {
  int minCoins;
  int maxCoins;
  std::array<int, 4> gems;
};
const Pay europe1Pay[] = {
    {30, 39, {0, 0, 3, 0}},
    {45, 59, {1, 2, 1, 0}},
    {53, 70, {3, 1, 0, 0}},
    {60, 79, {0, 2, 1, 1}},
};

// A new player's road through the real game: the title, the intro, the tutorial fight and its chest, the lab's
// first mutation, the map, and the first cup of Europe fought through the map's cup panel. Every touch goes
// through the stage's hit test at the named object's centre.
class FreshSaveCampaign : public testing::Test {
protected:
  Game& game() const { return title->game(); }
  engine::Driver& driver() const { return title->driver; }
  template <typename SceneType> SceneType* scene() const {
    return dynamic_cast<SceneType*>(game().mCurrentScene.get());
  }

  // The decoded main entry of the save slot as last flushed.
  nlohmann::json record() const { return title->record(); }
  static const nlohmann::json& dogOf(const nlohmann::json& saved) {
    for (const auto& row : saved.at("availableCreatures"))
      if (row.at("name") == "dog")
        return row;
    throw std::runtime_error("no dog in the record");
  }
  static const nlohmann::json& europeCup(const nlohmann::json& saved, int cup) {
    return dogOf(saved).at("worldCup").at(0).at("levels").at(cup);
  }
  static int freeGenes(const nlohmann::json& saved) {
    int free = 0;
    for (const auto& row : saved.at("availableCreatures"))
      for (const auto& gene : row.at("skills"))
        free += gene.at("justAdded").get<bool>();
    return free;
  }

  bool shown(std::string_view path) const { return title->shown(path); }

  // Runs frames of `step` seconds until `done` holds, at most `seconds` of virtual time.
  testing::AssertionResult until(const std::function<bool()>& done, double seconds, const char* what,
                                 double step = engine::Driver::kFrame) {
    return stepUntil(
        done, [&] { driver().frame(step); }, what, static_cast<int>(seconds / step) + 1);
  }

  // The daily bonus, the rating question and a tutorial tip that may lie over a screen on a new player's road.
  void clearOverlays() { ASSERT_NO_THROW(title->clearOverlays()); }

  void tap(std::string_view path) {
    ASSERT_NO_FATAL_FAILURE(clearOverlays());
    driver().tap(path);
    driver().frame();
  }

  // Whether the objects at `paths`, all drawn, cover no part of one another on the stage.
  testing::AssertionResult apart(std::initializer_list<const char*> paths) const {
    std::vector<std::pair<const char*, engine::Rectangle>> boxes;
    for (const char* path : paths) {
      if (!shown(path))
        return testing::AssertionFailure() << path << " is not drawn";
      boxes.emplace_back(path, driver().find(path)->getBounds(&driver().stage()));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const engine::Rectangle& a = boxes[i].second;
        const engine::Rectangle& b = boxes[j].second;
        if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
          return testing::AssertionFailure() << boxes[i].first << " overlaps " << boxes[j].first;
      }
    return testing::AssertionSuccess();
  }

  void screenshot(const std::string& name) { title->screenshot(name); }

  void playTheIntro() {
    tap("play_bt");
    ASSERT_TRUE(
        until([&] { return scene<scenes::IntroScene>() && scene<scenes::IntroScene>()->intro_mc; }, 10, "the intro"));
    scenes::IntroScene& intro = *scene<scenes::IntroScene>();
    auto& caption = dynamic_cast<engine::TextField&>(Scenario::below(*intro.intro_mc, "txt"));
    const char* const captions[] = {"Create your own mutant!", "Battle other monsters!", "Win all the cups!",
                                    "Go and tap the battle button!"};
    driver().advance(1.05);
    for (int part = 1; part <= 4; ++part) {
      EXPECT_EQ(intro.intro_step, part);
      EXPECT_EQ(caption.text(), captions[part - 1]);
      driver().advance(kPart);
    }
    auto& button = dynamic_cast<zembra::Movie&>(Scenario::below(*intro.intro_mc, "part_5/btn"));
    ASSERT_TRUE(until([&] { return button.hasEventListener(engine::Event::TOUCH); }, 1, "TO BATTLE"));
    tap("part_5/btn");
    EXPECT_TRUE(game().gameVars.tutorial.comix);
    ASSERT_TRUE(game().selectedTournament);
    EXPECT_TRUE(game().selectedTournament->tutorial);
  }

  // Plays the fight that the shell is about to show, tapping the dearest skill it can pay in every armed turn,
  // until the results screen shows its buttons.
  void winTheFight() {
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
            tap("battle/ui/skill" + std::to_string(Scenario::dearestAffordableSkill(fight)));
          return fight.result() >= 0;
        },
        900, "the fight's end", 0.05));
    ASSERT_EQ(fight.result(), 1);
    ASSERT_TRUE(until(
        [&] {
          return shown("battle/winlose/tomap_mc") || shown("battle/winlose/tolab_mc") ||
                 shown("battle/winlose/getreward_mc");
        },
        10, "the results' buttons"));
  }

  // GET REWARD: answers what the dealt chests hold, in their row's order.
  std::vector<std::string> deal() {
    tap("battle/winlose/getreward_mc");
    driver().advance(1);
    EXPECT_FALSE(shown("battle/winlose/getreward_mc"));
    EXPECT_FALSE(shown("battle/winlose/winlosetext_mc"));
    EXPECT_FALSE(shown("battle/reward_sp")) << "the key goes with the title";
    std::vector<std::string> dealt;
    for (const Chest& chest : chests()) {
      EXPECT_TRUE(shown("battle/reward_mc" + std::to_string(chest.no) + "/btn")) << chest.no;
      dealt.push_back(chest.reward);
    }
    return dealt;
  }
  const std::vector<Chest>& chests() const { return scene<scenes::BattleScene>()->rewardChests()->chests(); }
  // Opens the chest at `index` of the row and waits for its grant.
  void open(std::size_t index) {
    ASSERT_LT(index, chests().size());
    tap("battle/reward_mc" + std::to_string(chests()[index].no) + "/btn");
    driver().advance(1.5);
    EXPECT_TRUE(chests()[index].opened);
  }

  void leaveBy(const char* path, const char* sceneName, bool interstitial) {
    EXPECT_TRUE(until([&] { return shown(path); }, 4, path));
    tap(path);
    EXPECT_EQ(game().showInterstAdsAfterLoadingComplete, interstitial) << path;
    EXPECT_TRUE(until([&] { return game().currentShowingScene == sceneName; }, 2, sceneName));
  }

  void waitForTheLab() {
    ASSERT_TRUE(until([&] { return title->labReady(); }, 10, "the lab"));
  }

  void waitForTheMap() {
    ASSERT_TRUE(until([&] { return title->mapReady(); }, 10, "the map"));
  }

  // The dog of the record as a player who has played a while holds it: level 6 on six slots, every ordinary
  // gene of the first three tiers mutated and upgraded once. The tier above stays for the chests to give.
  nlohmann::json strongDog(nlohmann::json saved) const {
    const auto& table = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog")).skills;
    for (auto& row : saved.at("availableCreatures")) {
      if (row.at("name") != "dog")
        continue;
      row["level"] = 6;
      row["exp"] = 0;
      row["skillSlots"] = 6;
      for (std::size_t k = 0; k < table.size(); ++k) {
        const bool mutated = table[k].type != "special" && table[k].level <= 2;
        row["skills"][k]["enabled"] = mutated;
        row["skills"][k]["upgrade"] = mutated ? 1 : 0;
      }
    }
    return saved;
  }

  // No dispatch of the run threw.
  void TearDown() override { expectNothingUncaught(); }
  void expectNothingUncaught() const {
    for (const std::string& line : driver().traceLines())
      EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
  }

  // Ends this run of the game and starts another on the save slot with `saved` as its record.
  void rebootWith(const nlohmann::json& saved) {
    expectNothingUncaught();
    engine::MemoryStorage::Entries slot = title->savedSlot();
    slot[SaveRecord::mainEntry] = Base64::encode(saved.dump());
    title.reset();
    title = std::make_unique<Scenario>();
    title->boot(slot);
  }

  // From the title through the lab to the map.
  void playToTheMap() {
    tap("play_bt");
    ASSERT_NO_FATAL_FAILURE(waitForTheLab());
    driver().advance(1);
    tap("lab_mc/btn_play");
    ASSERT_NO_FATAL_FAILURE(waitForTheMap());
    driver().advance(3);
    ASSERT_NO_FATAL_FAILURE(clearOverlays());
  }

  std::unique_ptr<Scenario> title = std::make_unique<Scenario>();
};

TEST_F(FreshSaveCampaign, TheIntroTheTutorialTheLabAndEurope1ThroughTheMap) {
  title->boot();
  const auto gems = game().gameVars.gems;
  const int money = game().gameVars.money;

  // The title's PLAY on a first start leads to the intro, whose TO BATTLE starts the tutorial fight.
  ASSERT_NO_FATAL_FAILURE(playTheIntro());
  ASSERT_NO_FATAL_FAILURE(winTheFight());

  // Its results: the key and GET REWARD, nothing paid, leave through the one chest.
  EXPECT_TRUE(shown("battle/winlose/getreward_mc"));
  EXPECT_FALSE(shown("battle/winlose/tomap_mc"));
  EXPECT_FALSE(shown("battle/winlose/tolab_mc"));
  driver().advance(1);
  EXPECT_TRUE(apart(
      {"battle/winlose/winlosetext_mc", "battle/reward_sp/key_mc", "battle/expSprite", "battle/winlose/getreward_mc"}));
  screenshot("campaign_tutorial_results");
  EXPECT_EQ(record().at("gameVars").at("money"), money);
  EXPECT_EQ(record().at("gameVars").at("gems"), nlohmann::json(gems));
  EXPECT_EQ(deal(), std::vector<std::string>{"gene"});
  ASSERT_NO_FATAL_FAILURE(open(0));
  EXPECT_FALSE(shown("battle/reward_mc0"));
  EXPECT_FALSE(shown("battle/reward_mc2"));
  screenshot("campaign_tutorial_chest");
  {
    const nlohmann::json saved = record();
    EXPECT_TRUE(dogOf(saved).at("skills").at(1).at("justAdded")) << "the dog's head2 is free";
    EXPECT_EQ(freeGenes(saved), 1);
    EXPECT_TRUE(saved.at("gameVars").at("tutorial").at("comix"));
    EXPECT_TRUE(saved.at("gameVars").at("tutorial").at("firstBattle"));
  }
  // After the tutorial TO LAB leads to the lab at once.
  leaveBy("battle/tolab_mc", "scenes::WindowsScene", false);

  // The lab's first tutorial mutates the free gene.
  ASSERT_NO_FATAL_FAILURE(waitForTheLab());
  tap("lab_mc/btn_genes");
  tap("genes_mc/attack_sp/head2");
  driver().advance(1.2);
  tap("genes_mc/btn_submit");
  {
    const nlohmann::json saved = record();
    EXPECT_TRUE(dogOf(saved).at("skills").at(1).at("enabled"));
    EXPECT_FALSE(dogOf(saved).at("skills").at(1).at("justAdded"));
    EXPECT_EQ(saved.at("gameVars").at("tutorial").at("lab_new"), 3);
    EXPECT_EQ(saved.at("gameVars").at("gems"), nlohmann::json(gems)) << "the free mutation costs nothing";
  }
  driver().advance(4);
  tap("lab_mc/btn_play");
  EXPECT_EQ(game().gameVars.tutorial.lab_new, -1);
  EXPECT_EQ(game().gameVars.tutorial.map_1, 0);
  ASSERT_NO_FATAL_FAILURE(waitForTheMap());
  driver().advance(3);
  ASSERT_NO_FATAL_FAILURE(clearOverlays());
  screenshot("campaign_first_map");
  EXPECT_EQ(scene<scenes::MapScene>()->currentShowing, "europe");

  // The strong build: the record is edited between two runs of the game, and the second run starts from it.
  rebootWith(strongDog(record()));
  ASSERT_NO_FATAL_FAILURE(playToTheMap());
  EXPECT_EQ(dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog")).level, 6);

  PlayableCreature& dog = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog"));
  const CupLevel& europe1 = *std::get<CupLevel*>(dog.worldCup.getTournamentById("europe1"));
  for (int fight = 0; fight < 5; ++fight) {
    SCOPED_TRACE("europe1-" + std::to_string(fight + 1));
    // The map reopens the panel after a won fight; the first time the player opens it from the cup's dot.
    if (fight > 0) {
      driver().advance(3);
      ASSERT_NO_FATAL_FAILURE(clearOverlays());
    }
    auto& map = *scene<scenes::MapScene>();
    if (fight == 0) {
      tap("europe1");
      driver().advance(0.8);
    }
    ASSERT_TRUE(map.cupPanel->torn_mc_visible) << "after a won fight the map opens the panel itself";
    const std::string row = "torn_mc/torn_it" + std::to_string(fight);
    ASSERT_TRUE(shown(row + "/fight"));
    const int moneyBefore = game().gameVars.money;
    const std::array<int, 4> gemsBefore = game().gameVars.gems;
    tap(row);
    ASSERT_TRUE(game().selectedTournament);
    EXPECT_EQ(game().selectedTournament->enemy->id, europe1.enemies[fight].id);
    ASSERT_NO_FATAL_FAILURE(winTheFight());

    const nlohmann::json saved = record();
    const nlohmann::json& cup = europeCup(saved, 0);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(cup.at("enemies").at(i).at("completed"), i <= fight) << "fight " << i;
    EXPECT_EQ(cup.at("completed"), fight == 4);
    const int paid = saved.at("gameVars").at("money").get<int>() - moneyBefore;
    std::array<int, 4> gained{};
    for (std::size_t k = 0; k < 4; ++k)
      gained[k] = saved.at("gameVars").at("gems").at(k).get<int>() - gemsBefore[k];
    if (fight < 4) {
      const Pay& pay = europe1Pay[fight];
      EXPECT_GE(paid, pay.minCoins);
      EXPECT_LE(paid, pay.maxCoins);
      EXPECT_EQ(gained, pay.gems);
      EXPECT_EQ(game().lastWonObj, (WonEvent{true, "enemy", fight, std::nullopt}));
      EXPECT_FALSE(shown("battle/winlose/tolab_mc"));
      EXPECT_FALSE(shown("battle/winlose/getreward_mc"));
      if (fight == 0) {
        EXPECT_TRUE(apart(
            {"battle/winlose/winlosetext_mc", "battle/reward_sp", "battle/expSprite", "battle/winlose/tomap_mc"}));
        screenshot("campaign_cup_results");
      }
      leaveBy("battle/winlose/tomap_mc", "scenes::MapScene", true);
      ASSERT_NO_FATAL_FAILURE(waitForTheMap());
      continue;
    }

    // The final pays through its chests: the key, GET REWARD, and one gene, one coin and one item chest.
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(gained, (std::array<int, 4>{}));
    EXPECT_EQ(game().lastWonObj, (WonEvent{true, "level", std::string("europe2"), std::nullopt}));
    EXPECT_TRUE(shown("battle/winlose/getreward_mc"));
    EXPECT_FALSE(shown("battle/winlose/tomap_mc"));
    std::vector<std::string> dealt = deal();
    const std::size_t gene = std::find(dealt.begin(), dealt.end(), "gene") - dealt.begin();
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<std::string>{"gene", "money", "shopItem"}));
    ASSERT_NO_FATAL_FAILURE(open(gene));
    screenshot("campaign_final_chests");
    {
      const nlohmann::json granted = record();
      EXPECT_EQ(freeGenes(granted), freeGenes(saved) + 1) << "the gene is granted and saved";
      int dogsFree = 0;
      for (const auto& each : dogOf(granted).at("skills"))
        dogsFree += each.at("justAdded").get<bool>();
      EXPECT_EQ(dogsFree, 1) << "a cup of Europe gives the fighting creature's gene";
    }
    leaveBy("battle/tolab_mc", "scenes::WindowsScene", true);
  }

  // The lab after the final: europe1 is won, europe2 open, the rest of Europe still locked.
  ASSERT_NO_FATAL_FAILURE(waitForTheLab());
  const nlohmann::json saved = record();
  EXPECT_TRUE(europeCup(saved, 0).at("completed"));
  EXPECT_FALSE(europeCup(saved, 0).at("started"));
  EXPECT_FALSE(europeCup(saved, 1).at("locked"));
  EXPECT_TRUE(europeCup(saved, 2).at("locked"));
}

// A player who has won europe1 pays 300 coins to fight it again: its ordinary fights pay half, rounded up; then
// a fight lost leads to the lab and books the loss's experience.
TEST_F(FreshSaveCampaign, AReplayOfEurope1PaysHalfAndALossLeadsToTheLab) {
  title->boot();
  TutorialFlags& flags = game().gameVars.tutorial;
  flags.comix = true;
  flags.firstBattle = true;
  flags.lab_new = -1;
  PlayableCreature& won = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog"));
  for (int fight = 0; fight < 5; ++fight)
    won.worldCup.winTour("europe1", flags, game().lastWonObj);
  game().gameVars.money = 300;
  game().writeSO();
  rebootWith(strongDog(record()));
  ASSERT_NO_FATAL_FAILURE(playToTheMap());

  tap("europe1");
  driver().advance(0.8);
  ASSERT_TRUE(shown("torn_mc/btn_replay"));
  game().gameVars.money = 300; // whatever the daily bonus brought
  tap("torn_mc/btn_replay");
  EXPECT_EQ(record().at("gameVars").at("money"), 0);
  EXPECT_TRUE(europeCup(record(), 0).at("started"));
  driver().advance(0.8);
  ASSERT_TRUE(shown("torn_mc/torn_it0/fight"));
  tap("torn_mc/torn_it0");
  ASSERT_NO_FATAL_FAILURE(winTheFight());
  {
    const nlohmann::json saved = record();
    // 30 to 39 coins and gems [0, 0, 3, 0] on a first win; halves round up.
    EXPECT_GE(saved.at("gameVars").at("money"), 15);
    EXPECT_LE(saved.at("gameVars").at("money"), 20);
    EXPECT_EQ(saved.at("gameVars").at("gems"), nlohmann::json::array({0, 0, 2, 0}));
    EXPECT_TRUE(europeCup(saved, 0).at("completed")) << "a replay keeps the cup won";
    EXPECT_TRUE(europeCup(saved, 0).at("enemies").at(0).at("completed"));
    EXPECT_FALSE(europeCup(saved, 0).at("enemies").at(1).at("completed"));
  }
  leaveBy("battle/winlose/tomap_mc", "scenes::MapScene", true);
  ASSERT_NO_FATAL_FAILURE(waitForTheMap());

  // The second fight, with the dog as weak as a new one: one hit, then the dog falls.
  driver().advance(3);
  ASSERT_NO_FATAL_FAILURE(clearOverlays());
  ASSERT_TRUE(shown("torn_mc/torn_it1/fight"));
  PlayableCreature& dog = dynamic_cast<PlayableCreature&>(*CreaturesManager::inst->getInst("dog"));
  dog.level = 1;
  dog.skillSlots = 3;
  for (Gene& gene : dog.skills) {
    gene.enabled = gene.level == 0;
    gene.upgrade = 0;
  }
  const std::int32_t expBefore = dog.exp;
  const nlohmann::json before = record();
  tap("torn_mc/torn_it1");
  ASSERT_TRUE(until(
      [&] {
        auto* battle = scene<scenes::BattleScene>();
        return battle && battle->engine() && battle->engine()->handlersAttached();
      },
      20, "the first armed turn"));
  BattleEngine& fight = *scene<scenes::BattleScene>()->engine();
  const int turn = fight.turnNumber;
  tap("battle/ui/skill0");
  ASSERT_TRUE(until([&] { return fight.handlersAttached() && fight.turnNumber > turn; }, 30, "the next turn"));
  ASSERT_GT(fight.enemyLife, 0);
  fight.playerLife = 0;
  tap("battle/ui/skill0");
  ASSERT_TRUE(until([&] { return shown("battle/winlose/tolab_mc"); }, 20, "the lost fight's results"));
  EXPECT_EQ(fight.result(), 0);
  EXPECT_FALSE(shown("battle/winlose/tomap_mc"));
  EXPECT_FALSE(shown("battle/winlose/getreward_mc"));
  driver().advance(1);
  screenshot("campaign_lost_results");

  const nlohmann::json saved = record();
  // The damage dealt, scaled by the level factor of an enemy E - P levels above the dog.
  const Fighter& enemy = fight.fighter(Side::enemy);
  const double P = 1;
  const double E = enemy.level;
  const double f = E >= P ? (E - P) / 6 : P - E < 10 ? -(P - E) / 10 : -1;
  const int gained = static_cast<int>(std::floor((enemy.life - fight.enemyLife) * (1 + f)));
  EXPECT_GT(gained, 0);
  EXPECT_EQ(dogOf(saved).at("exp").get<int>(), expBefore + gained);
  EXPECT_EQ(dogOf(saved).at("level"), 1);
  // 31 to 42 coins for the fight's 60, halved in a replay; no gems after a loss.
  const int paid = saved.at("gameVars").at("money").get<int>() - before.at("gameVars").at("money").get<int>();
  EXPECT_GE(paid, 16);
  EXPECT_LE(paid, 21);
  EXPECT_EQ(saved.at("gameVars").at("gems"), before.at("gameVars").at("gems"));
  EXPECT_FALSE(europeCup(saved, 0).at("enemies").at(1).at("completed"));
  leaveBy("battle/winlose/tolab_mc", "scenes::WindowsScene", true);
  ASSERT_NO_FATAL_FAILURE(waitForTheLab());
}

} // namespace
