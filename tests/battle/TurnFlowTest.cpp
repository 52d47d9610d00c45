/*
 * Drives the battle engine turn by turn on a simulated clock and checks what a turn does and when.
 * A typical test builds an engine from a fixture, sets lives, energy or buffs directly, opens a
 * turn, then advances time and reads the engine together with what the fake view and host
 * recorded. Hooks that fire at a turn's start or before a hit capture moments that the final state
 * no longer shows. The expected delays are exact, so changing a pause in the engine shows up here.
 */
#include "BattleTesting.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(TurnFlow, WithBothLivesAtZeroTheSideWhoseTurnStartsLoses) {
  for (Side who : {Side::player, Side::enemy}) {
    BattleFixture f;
    engine::Random logic(1);
    BattleEngine& engine = f.make(f.cupSetup("europe1-1"), logic);
    engine.canShowWinLoseScreen = true;
    engine.playerLife = 0;
    engine.enemyLife = 0;
    engine.nextMove(who);
    f.advance(0.4);
    // Result 0 is a loss and 1 a win. When the player's turn starts with both at zero the player
    // loses; when the enemy's starts, the player wins.
    EXPECT_EQ(engine.result(), who == Side::player ? 0 : 1);
    EXPECT_TRUE(f.host.called(who == Side::player ? "Battle Failed europe1-1" : "Battle Completed europe1-1"));
  }
}

TEST(TurnFlow, AStunnedPlayerTurnCountsButTicksAndGainsNothing) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.setupUI();
  engine.useShopItem("def_buff");
  engine.player_stunned = true;
  engine.turnNumber = 3;
  f.host.items.at("def_buff").cooldown = 3;
  double enemyTurnAt = -1;
  engine.onTurnStart = [&](Side who) {
    // Keeps only the first enemy turn, since later ones would overwrite the time being checked.
    if (who == Side::enemy && enemyTurnAt < 0)
      enemyTurnAt = f.now();
  };
  // Drops the calls made during setup, so "goGC" below must come from the turn start itself.
  f.host.calls.clear();
  engine.nextMove(Side::player);
  // Read before any time passes: the turn count, the shop cooldown and the clearing of the stun
  // all happen inside the call that starts the turn.
  EXPECT_EQ(engine.turnNumber, 4);
  EXPECT_EQ(f.host.items.at("def_buff").cooldown, 2);
  EXPECT_TRUE(f.host.called("goGC"));
  EXPECT_FALSE(engine.player_stunned);
  f.advanceUntil([&] { return enemyTurnAt >= 0; });
  EXPECT_DOUBLE_EQ(enemyTurnAt, 1.5);
  EXPECT_EQ(engine.energy, 0);
  // The buff still has its full time of 3, so the skipped turn did not tick it; energy stays at 0
  // for the same reason.
  EXPECT_EQ(engine.playerBuffs.front()->time, 3);
  EXPECT_TRUE(f.view.lit.empty());
}

TEST(TurnFlow, AButtonHeldHalfASecondShowsTheTextsOfWhatItDoes) {
  struct Case {
    int slot; // -1: the refresh button
    double held;
    bool shown;
  };
  // The rows bracket the threshold: 0.4 s is too short for the tip and 0.5 s is enough, for skill
  // buttons and the refresh button alike.
  const Case cases[] = {{0, 0.5, true}, {1, 0.5, true}, {-1, 0.5, true}, {1, 0.4, false}, {-1, 0.4, false}};
  for (const Case& c : cases) {
    BattleFixture f;
    engine::Random logic(1);
    BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
    ASSERT_TRUE(f.openPlayerTurn());
    std::string expected = "button tip refreshbtn / refreshbtn_txt";
    if (c.slot >= 0) {
      const SkillActive& active = engine.skillsArr[c.slot].active();
      expected = "button tip " + active.name + " / " + active.txt;
      engine.pressSkill(c.slot);
    } else {
      engine.pressRefresh();
    }
    // Clears whatever led up to the press, so the count below covers the held time alone and an
    // extra call of any kind fails too.
    f.host.calls.clear();
    f.advance(c.held);
    EXPECT_EQ(f.host.called(expected), c.shown) << c.slot << " held " << c.held;
    EXPECT_EQ(f.host.calls.size(), c.shown ? 1u : 0u) << c.slot << " held " << c.held;
  }
}

// Follows the energy through a refresh: 3 falls to 1 with 1 borrowed, an action costing 1 then
// also repays the loan, 1 - 1 - 1 = -1, and the next turn's gain of 3 brings it to 2. Energy may
// therefore go below zero between turns.
TEST(TurnFlow, TheRefreshLoanBuysOneActionAndIsRepaid) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  ASSERT_TRUE(f.openPlayerTurn());
  ASSERT_EQ(engine.energy, 3);
  engine.pressRefresh();
  engine.releaseRefresh();
  EXPECT_EQ(engine.energy, 1);
  EXPECT_EQ(engine.borrowedEnergy, 1);
  EXPECT_FALSE(engine.handlersAttached());
  // The refresh disarms the bar, so a tap made before it is armed again would do nothing.
  ASSERT_TRUE(f.advanceUntil([&] { return engine.handlersAttached(); }));
  ASSERT_EQ(engine.cost(0), 1);
  f.tap(0);
  EXPECT_EQ(engine.energy, -1);
  EXPECT_EQ(engine.borrowedEnergy, 0);
  // Bonus points join the energy when a turn opens, so one already held would blur the sum checked
  // below.
  engine.bonusEnergy = 0;
  ASSERT_TRUE(f.nextPlayerTurn());
  EXPECT_EQ(engine.energy - engine.bonusEnergy, 2);
}

// 9 plus the turn's 3 plus the bonus of 1 makes 13, cut to 10. Capping before the bonus joined
// would give 11. The bonus is used up even though the cap swallows it.
TEST(TurnFlow, ManaIsCappedAtTenAfterTheBonusJoins) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.setupUI();
  engine.energy = 9;
  engine.bonusEnergy = 1;
  engine.nextMove(Side::player);
  ASSERT_TRUE(f.advanceUntil([&] { return engine.handlersAttached(); }));
  EXPECT_EQ(engine.energy, 10);
  EXPECT_EQ(engine.bonusEnergy, 0);
  EXPECT_EQ(f.view.lit.back(), 7);
}

TEST(TurnFlow, TheBarIsArmedOnlyAfterItsDelay) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.setupUI();
  engine.nextMove(Side::player);
  f.advance(0.5); // the ticks begin
  // The bar is armed 0.1 s per skill slot after the ticks begin. This stops one millisecond short,
  // where a tap must still cost nothing.
  f.advance(0.1 * engine.skillSlots - 0.001);
  f.tap(0);
  EXPECT_EQ(engine.energy, 3);
  f.advance(0.001);
  ASSERT_TRUE(engine.handlersAttached());
  f.tap(0);
  EXPECT_EQ(engine.energy, 3 - engine.cost(0));
}

// Covers three ways of letting go. A release after the tip has shown spends nothing, a release
// passed false spends nothing even straight after the press, and a normal tap then still works,
// taking energy from 3 to 2 and disarming the bar.
TEST(TurnFlow, AHeldButtonShowsItsTipAndDoesNotAct) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  ASSERT_TRUE(f.openPlayerTurn());
  engine.pressSkill(0);
  f.advance(0.5);
  engine.releaseSkill(0);
  EXPECT_EQ(engine.energy, 3);
  EXPECT_TRUE(engine.handlersAttached());
  engine.pressSkill(0);
  engine.releaseSkill(0, false);
  EXPECT_EQ(engine.energy, 3);
  f.tap(0);
  EXPECT_EQ(engine.energy, 2);
  EXPECT_FALSE(engine.handlersAttached());
}

// Counts the ticks of the one record laid on the player in the first turn and the enemy hits it counted in.
struct Lifetime {
  int ticks = 0;
  int enemyHitsWhileHeld = 0;
  bool swept = false;
};

// Lays one record on the player, then plays eight rounds of a tap and an enemy turn. That is
// longer than the times of 2 and 3 used by the callers, so the record has run out by the end. The
// result says how often the record ticked, how many enemy hits found it in the list and whether
// the view was told to sweep it.
Lifetime lifetimeOf(const ActionBuff& buff) {
  BattleFixture f;
  engine::Random logic(3);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  Lifetime life;
  int id = 0;
  // Captures the id by reference: it is filled in only after the record is laid, and hits from
  // then on are matched against it.
  engine.beforeHit = [&](Side who, ActionType&, bool) {
    if (who == Side::enemy)
      for (const auto& record : engine.playerBuffs)
        if (record->id == id)
          ++life.enemyHitsWhileHeld;
  };
  EXPECT_TRUE(f.openPlayerTurn());
  ActionType laying;
  laying.id = "lay";
  laying.type = "special";
  laying.buffs = {buff};
  // A debuff joins the list of the doer's target.
  engine.doAction(buff.bufftype == "buff" ? Side::player : Side::enemy, 0, &laying);
  id = engine.playerBuffs.back()->id;
  for (int turn = 0; turn < 8; ++turn) {
    f.tap(0);
    EXPECT_TRUE(f.nextPlayerTurn());
  }
  life.ticks = static_cast<int>(std::count(f.view.buffUpdates.begin(), f.view.buffUpdates.end(), id));
  life.swept = std::find(f.view.swept.begin(), f.view.swept.end(), id) != f.view.swept.end();
  return life;
}

// Four ticks take a time of 3 down to -1, so a def buff outlives zero by one turn. The heal and
// damage records below tick exactly as often as their time says.
TEST(TurnFlow, ADefBuffOfTimeThreeWeakensTheNextFourEnemyActions) {
  const Lifetime life = lifetimeOf({"buff", "def", 0.3, 3, {}});
  EXPECT_EQ(life.ticks, 4);
  EXPECT_EQ(life.enemyHitsWhileHeld, 4);
  EXPECT_TRUE(life.swept);
}

TEST(TurnFlow, AHealBuffOfTimeThreeHealsThreeTimes) {
  const Lifetime life = lifetimeOf({"buff", "heal", 0.6, 3, {}});
  EXPECT_EQ(life.ticks, 3);
  EXPECT_TRUE(life.swept);
}

TEST(TurnFlow, ADamageDebuffOfTimeTwoHurtsTwice) {
  const Lifetime life = lifetimeOf({"debuff", "damage", 1, 2, {}});
  EXPECT_EQ(life.ticks, 2);
  EXPECT_TRUE(life.swept);
}

TEST(TurnFlow, AnEnemyBuffRunningOutAtItsTurnStartStillCountsInThatTurnsAction) {
  BattleFixture f;
  engine::Random logic(3);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.setupUI();
  engine.canShowWinLoseScreen = true;
  // Time 0: this turn start takes it to -1; the sweep comes 1.75 s later, the action after 1 s.
  engine.enemyBuffs.push_back(std::make_shared<RunningBuff>(RunningBuff{50, "buff", "attack", 1, 0, {}}));
  // Starts at 0, so the 1 expected below proves both that the enemy's hit came and that the
  // expired buff was still listed at that moment.
  int heldInHit = 0;
  engine.beforeHit = [&](Side who, ActionType&, bool) {
    if (who == Side::enemy)
      heldInHit = static_cast<int>(engine.enemyBuffs.size());
  };
  engine.nextMove(Side::enemy);
  f.advanceUntil([&] { return !f.view.swept.empty(); });
  EXPECT_EQ(heldInHit, 1);
  EXPECT_TRUE(engine.enemyBuffs.empty());
  // The ticks begin 0.5 s into the turn and the sweep follows 1.75 s after them, 2.25 s in total.
  EXPECT_DOUBLE_EQ(f.now(), 0.5 + 0.75 + 1);
}

// Neighbours in the list are the delicate case: removing the first must not make the sweep pass
// over the second. The def buff laid before them has to survive as the only record.
TEST(TurnFlow, TwoAdjacentCuredDebuffsAreSweptTogether) {
  BattleFixture f;
  engine::Random logic(3);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.useShopItem("def_buff");
  for (int id : {60, 61})
    engine.playerBuffs.push_back(std::make_shared<RunningBuff>(RunningBuff{id, "debuff", "damage", 5, 2, {}}));
  engine.useShopItem("cure");
  f.advance(1);
  EXPECT_EQ(f.view.swept, (std::vector<int>{60, 61}));
  ASSERT_EQ(engine.playerBuffs.size(), 1u);
  EXPECT_EQ(engine.playerBuffs[0]->type, "def");
}

// The tick at 0.5 s deals 10 to a life of 5, which stops at 0 instead of going to -5. The win
// screen is up 1.9 s later, and the result is set within a further 0.4 s.
TEST(TurnFlow, ALethalPoisonTickWinsAfterOnePointNineSeconds) {
  BattleFixture f;
  engine::Random logic(3);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.canShowWinLoseScreen = true;
  engine.enemyLife = 5;
  engine.enemyBuffs.push_back(std::make_shared<RunningBuff>(RunningBuff{70, "debuff", "damage", 10, 2, {}}));
  engine.nextMove(Side::enemy);
  f.advance(0.5);
  EXPECT_EQ(engine.enemyLife, 0);
  f.advance(1.9);
  EXPECT_TRUE(engine.showingWinLoseScreen);
  f.advance(0.4);
  EXPECT_EQ(engine.result(), 1);
}

TEST(TurnFlow, ThreeCritsInOneActionGiveOneBonusPoint) {
  BattleFixture f;
  engine::Random logic(3);
  BattleSetup setup = f.punchingBagSetup();
  // A crit chance of 1 makes all three hits critical, leaving nothing to the seed.
  setup.player.crit = 1;
  BattleEngine& engine = f.make(setup, logic);
  ActionType& action = *setup.player.creature->returnActionById("lvl4_head_hitx4");
  for (int hit = 0; hit < 3; ++hit)
    engine.doAction(Side::player, 0, &action, hit == 0);
  EXPECT_EQ(engine.bonusEnergy, 1);
}

TEST(TurnFlow, AtMostOneTutorialTipTheFirstRowThatApplies) {
  struct Case {
    const char* name;
    bool tutorial;
    int turnBefore;
    int energyBefore;
    int life; // of 200
    bool firstShop;
    int coins;
    const char* tip; // "" for none
  };
  // The rows show which tip wins. The second has half its life and no first shop visit, yet the
  // tutorial's tip comes instead of the shop's. Starting a turn adds 3 energy and raises the turn
  // number by one, so 5 energy becomes the eight mana of its row, and a turn number of 0 becomes
  // the first turn. The last row can pay for a slot but is past that turn.
  const Case cases[] = {
      {"tutorial turn 1", true, 0, 0, 200, false, 0, "tut_firstBattle_useButton"},
      {"tutorial turn 2", true, 1, 0, 100, false, 0, "tut_firstBattle_useRefresh"},
      {"low life, no first shop yet", false, 3, 0, 140, false, 0, "tut_lowHp_clickShop"},
      {"very low life with a cure's price", false, 3, 0, 50, true, 100, "tut_lowHp_clickShop"},
      {"very low life without coins", false, 3, 0, 50, true, 0, ""},
      {"eight mana", false, 3, 5, 200, true, 0, "tut_youCanRefresh"},
      {"first turn with a slot's price", false, 0, 0, 200, true, 2500, "tut_slot_clickShop"},
      {"nothing applies", false, 3, 0, 200, true, 5000, ""},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    engine::Random logic(1);
    BattleSetup setup = f.punchingBagSetup();
    setup.tutorial = c.tutorial;
    setup.player.life = 200;
    setup.playerLife = c.life;
    f.host.vars.tutorial.firstShop = c.firstShop;
    f.host.vars.money = c.coins;
    // Fixes the cure's price, so the rows with 100 and 0 coins fall on either side of it.
    f.host.items.at("cure").cost = 100;
    BattleEngine& engine = f.make(setup, logic);
    engine.setupUI();
    engine.turnNumber = c.turnBefore;
    engine.energy = c.energyBefore;
    engine.nextMove(Side::player);
    ASSERT_TRUE(f.advanceUntil([&] { return engine.handlersAttached(); })) << c.name;
    std::vector<std::string> tips;
    for (const std::string& call : f.host.calls)
      if (call.rfind("tip ", 0) == 0)
        tips.push_back(call.substr(4));
    // Compares the whole list, so a second tip fails as surely as a wrong one. An empty name in
    // the table stands for an empty list.
    EXPECT_EQ(tips, *c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{}) << c.name;
  }
}

// Opens the player's first turn with `energy` before its gain.
bool openTurnWith(BattleFixture& f, int energy) {
  f.engine->setupUI();
  f.engine->energy = energy;
  f.engine->nextMove(Side::player);
  return f.advanceUntil([&] { return f.engine->handlersAttached(); });
}

long refreshTips(const BattleFixture& f) {
  return std::count(f.host.calls.begin(), f.host.calls.end(), "tip tut_youCanRefresh");
}

// The stored count goes from 10 to 11 with the first tip. A second turn with eight mana in the
// same fight adds none, and a new fight that starts at 11 shows none at all.
TEST(TurnFlow, TheRefreshTipShowsOncePerFightAndElevenTimesInAll) {
  BattleFixture f;
  engine::Random logic(1);
  f.host.vars.tutorial.firstShop = true;
  f.host.vars.tutorial.refresh = 10;
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  engine.canShowWinLoseScreen = true;
  ASSERT_TRUE(openTurnWith(f, 5));
  f.tap(0);
  // Puts back what the tap spent, so the next turn again opens with 5 + 3 = 8 and would qualify
  // for the tip.
  engine.energy = 5;
  ASSERT_TRUE(f.nextPlayerTurn());
  EXPECT_EQ(engine.energy, 8);
  EXPECT_EQ(refreshTips(f), 1);
  EXPECT_EQ(f.host.vars.tutorial.refresh, 11);
  // The next fight: the count is used up.
  BattleFixture next;
  // The count lives in the host's variables, so carrying them over is what links the two fights.
  next.host.vars = f.host.vars;
  next.make(next.punchingBagSetup(), logic);
  ASSERT_TRUE(openTurnWith(next, 5));
  EXPECT_EQ(refreshTips(next), 0);
}

TEST(TurnFlow, APlayersActionIsPaidDrawnAndScheduledHitByHit) {
  BattleFixture f;
  engine::Random logic(1);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  ASSERT_TRUE(f.openPlayerTurn());
  PlayableCreature& cat = f.cat();
  // Replaces whatever skill the slot held, because the expected times below hold for an action of
  // two hits.
  engine.skillsArr[0] = {&cat.basicSkills[0], nullptr}; // two hits
  std::vector<double> hitTimes;
  engine.beforeHit = [&](Side who, ActionType&, bool) {
    if (who == Side::player)
      hitTimes.push_back(f.now());
  };
  double enemyTurnAt = -1;
  engine.onTurnStart = [&](Side who) {
    if (who == Side::enemy)
      enemyTurnAt = f.now();
  };
  const double tapAt = f.now();
  f.tap(0);
  const ActionType& action = *cat.returnActionById(cat.basicSkills[0].action_type);
  // The random values are stored on the creature's own action record, which is why they can be
  // read here after the tap. Six are drawn for each list although this action has two hits.
  ASSERT_TRUE(action.randoms);
  EXPECT_EQ(action.randoms->crit.size(), 6u);
  EXPECT_EQ(action.randoms->evasion.size(), 6u);
  EXPECT_EQ(action.randoms->other.size(), 6u);
  ASSERT_TRUE(f.advanceUntil([&] { return enemyTurnAt >= 0; }));
  ASSERT_EQ(hitTimes.size(), 2u);
  // The first hit lands 1.5 s after the tap, the second 0.35 s later, and the enemy's turn starts
  // 3.7 s after the tap.
  EXPECT_NEAR(hitTimes[0] - tapAt, 1.5, 1e-9);
  EXPECT_NEAR(hitTimes[1] - tapAt, 1.85, 1e-9);
  EXPECT_NEAR(enemyTurnAt - tapAt, 3.7, 1e-9);
  EXPECT_EQ(engine.skillsArr[0].skill->action_type.rfind("basic_", 0), 0u);
}

} // namespace
