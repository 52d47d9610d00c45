#pragma once

#include "battle/BattleEngine.h"
#include "battle/FightCreatures.h"
#include "battle/HeadlessHost.h"
#include "battle/NullBattleView.h"
#include "engine/anim/ClockScope.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"

#include <memory>
#include <string>
#include <vector>

// A row with a gene's content, for a test that gives a creature genes its kind's table does not hold.
inline GeneTableRow rowOf(const Gene& gene) {
  return {gene.id,        gene.action_type, gene.enabled, gene.type,   gene.level,
          gene.justAdded, gene.gene,        gene.look,    gene.active, gene.passive};
}

// Gives the creature genes over `rows`, which must outlive its use of them.
inline void setGenes(PlayableCreature& creature, const std::vector<GeneTableRow>& rows) {
  creature.skills = std::vector<Gene>(rows.begin(), rows.end());
}

// A view that keeps what it was asked to draw, as lines such as "hp enemy 9 crit=0 100>91 @0.8".
class RecordingView : public NullBattleView {
public:
  void animateHpBar(Side who, double dmg, bool isCrit, int oldLifeVal, int newLife, double delay) override {
    hpBars.push_back({who, dmg, isCrit, oldLifeVal, newLife, delay});
  }
  void addTextOnCreature(Side, const FloatingText& text) override { texts.push_back(text.customText); }
  bool showsTexts() const override { return true; }
  void setupBuffButton(const RunningBuff& buff) override { buffUpdates.push_back(buff.id); }
  void removeBuffButtons(const std::vector<int>& ids) override { swept.insert(swept.end(), ids.begin(), ids.end()); }
  void setupButtons(int litBefore) override { lit.push_back(litBefore); }

  struct HpBar {
    Side who;
    double dmg;
    bool isCrit;
    int oldLife;
    int newLife;
    double delay;
  };
  std::vector<HpBar> hpBars;
  std::vector<std::string> texts;
  std::vector<int> buffUpdates;
  std::vector<int> swept;
  std::vector<int> lit;
};

// A host that also keeps the calls the rules make of it.
class RecordingHost : public HeadlessHost {
public:
  void showTutorialTip(bool show, const std::string& key, const std::string&, const std::string&) override {
    if (show)
      calls.push_back("tip " + key);
  }
  void showTip(bool show, const std::string& title, const std::string& text, bool) override {
    if (show)
      calls.push_back("button tip " + title + " / " + text);
  }
  void showShop(const std::string& category, const std::string& item, const std::string& tutorial) override {
    calls.push_back("shop " + category + " " + item + " " + tutorial);
  }
  void goGC() override { calls.push_back("goGC"); }
  void sendWin() override { calls.push_back("sendWin"); }
  void sendStun() override { calls.push_back("sendStun"); }
  void gameExited() override { calls.push_back("gameExited"); }
  void bookFightResult(bool win) override { calls.push_back(win ? "book win" : "book loss"); }
  void fillWinLoseScreen(bool win) override { calls.push_back(win ? "fill win" : "fill loss"); }
  void resync() override { calls.push_back("resync"); }
  void trackEvent(const std::string& category, const std::string& action, const std::string& label) override {
    calls.push_back(category + " " + action + " " + label);
  }

  bool called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call)
        return true;
    return false;
  }
  std::vector<std::string> calls;
};

// A fight against a roster row with a fresh cat, on its own loop; `random` may be swapped for a scripted one
// before the engine is made.
class BattleFixture {
public:
  explicit BattleFixture(std::uint64_t seed = 7) : creatureRandom(seed), creatures(creatureRandom) {}

  PlayableCreature& cat() { return *creatures.playable("cat"); }
  BattleSetup cupSetup(const std::string& enemyId) {
    return creatures.fightAgainst(cat(), *creatures.roster.returnCreatureById(enemyId));
  }
  // An enemy that only hits with its arm and cannot be beaten soon.
  BattleSetup punchingBagSetup() {
    BattleSetup setup = cupSetup("europe1-1");
    setup.enemyRecord.logic = {{"ai_basic_arm"}, {}, {}};
    setup.enemy.life = 10000;
    setup.enemy.attack = 1;
    setup.enemy.evasion = 0;
    setup.enemy.crit = 0;
    return setup;
  }
  BattleEngine& make(BattleSetup setup, engine::Random& logic) {
    engine = std::make_unique<BattleEngine>(std::move(setup), BattleContext{host.vars, host.items}, scope, view, host,
                                            logic, cosmetic);
    return *engine;
  }
  // Advances call by call until `done` holds or `limit` seconds passed.
  template <typename Done> bool advanceUntil(Done done, double limit = 60) {
    const double end = now() + limit;
    while (!done()) {
      const std::optional<double> next = scope.juggler().nextCallIn();
      if (!next || now() + *next > end)
        return false;
      loop.advance(*next);
    }
    return true;
  }
  void advance(double seconds) { loop.advance(seconds); }
  // Deals the bar and opens the player's first turn; returns when the bar is armed.
  bool openPlayerTurn() {
    engine->setupUI();
    engine->canShowWinLoseScreen = true;
    engine->nextMove(Side::player);
    return advanceUntil([&] { return engine->handlersAttached(); });
  }
  // Waits for the next armed player turn.
  bool nextPlayerTurn() {
    advanceUntil([&] { return !engine->handlersAttached(); });
    return advanceUntil([&] { return engine->handlersAttached() || engine->showingWinLoseScreen; }) &&
           engine->handlersAttached();
  }
  void tap(int slot) {
    engine->pressSkill(slot);
    engine->releaseSkill(slot);
  }
  // The enemy's actions as they are resolved.
  void recordEnemyActions() {
    engine->beforeHit = [this](Side who, ActionType& action, bool) {
      if (who == Side::enemy)
        enemyActions.push_back(action.id);
    };
  }
  // Starts an enemy turn and returns once its action was resolved.
  bool enemyTurn() {
    const std::size_t before = enemyActions.size();
    engine->nextMove(Side::enemy);
    return advanceUntil([&] { return enemyActions.size() > before; });
  }
  std::vector<std::string> enemyActions;
  double now() const { return static_cast<double>(loop.elapsedUs()) / 1e6; }

  engine::Random creatureRandom;
  FightCreatures creatures;
  engine::MainLoop loop;
  engine::ClockScope scope{loop};
  engine::Random cosmetic{99};
  RecordingView view;
  RecordingHost host;
  std::unique_ptr<BattleEngine> engine;
};
