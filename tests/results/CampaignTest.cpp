#include "ResultsTesting.h"
#include "battle/BattleBot.h"
#include "battle/FightCreatures.h"
#include "battle/HeadlessFight.h"
#include "battle/NullBattleView.h"
#include "engine/core/Trace.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Every gene mutated and upgraded once at level 5 on six slots, except a few first-tier genes left for the
// chests to give.
void strongBuild(PlayableCreature& creature) {
  int left = 0;
  for (Gene& gene : creature.skills) {
    gene.enabled = true;
    gene.upgrade = 1;
    if (gene.level == 1 && gene.type != "special" && !gene.gene.dependence.empty() && left < 3) {
      gene.enabled = false;
      ++left;
    }
  }
  creature.level = 5;
  creature.skillSlots = 6;
}

// What the scene does after the results open: it arms GET REWARD when the screen fills, the player presses it
// half a second later and opens the first chest a second after that.
class ScriptedResultsHost : public HeadlessHost {
public:
  void fillWinLoseScreen(bool) override {
    ++fills;
    if (!chests || !results->booking().getReward)
      return;
    clock->delayCall(
        [this] {
          chests->deal();
          clock->delayCall([this] { opened = chests->open(0, rewardedVideoReady).has_value(); }, 1);
        },
        0.5);
  }
  FightResults* results = nullptr;
  RewardChests* chests = nullptr;
  engine::ClockScope* clock = nullptr;
  int fills = 0;
  bool opened = false;
};

// One fight of the world's creature against a roster row, with its results booked at the fight's end.
struct CampaignFight {
  CampaignFight(ResultsWorld& world, FightCreatures& creatures, const std::string& who, FightTicket ticket,
                std::uint64_t seed)
      : logic(seed), botRandom(seed ^ 0xb07), results(ticket, world.context(who, logic)), chests(results),
        fight(creatures.fightAgainst(world.creature(who), *ticket.enemy), logic, view, host),
        bot(botRandom, {0.2, 0.3}) {
    host.own({{"heal", 2}, {"def_buff", 2}, {"curse", 2}});
    host.results = &results;
    host.chests = &chests;
    host.clock = &fight.clock();
    host.onFightResult = [this](bool win) { results.book(fightEndOf(fight.engine(), win)); };
  }
  // Plays until the fight has ended (the results may still be to open).
  bool playToTheEnd(double limit = 1800) {
    fight.start();
    while (!fight.engine().showingWinLoseScreen && fight.elapsed() < limit) {
      if (fight.engine().handlersAttached())
        bot.act(fight.engine(), host.items);
      if (!fight.step())
        return false;
    }
    return fight.engine().showingWinLoseScreen;
  }
  // Runs the fight's clock on for `seconds`.
  void runFor(double seconds) {
    const double end = fight.elapsed() + seconds;
    while (true) {
      const std::optional<double> next = fight.clock().juggler().nextCallIn();
      if (!next || fight.elapsed() + *next > end)
        return;
      fight.step();
    }
  }

  engine::Random logic;
  engine::Random botRandom;
  NullBattleView view;
  ScriptedResultsHost host;
  FightResults results;
  RewardChests chests;
  HeadlessFight fight;
  BattleBot bot;
};

CupLevel& cupOf(PlayableCreature& creature, const std::string& id) {
  return *std::get<CupLevel*>(creature.worldCup.getTournamentById(id));
}

// Free genes over the whole registry; a new dog already holds one, for the first lab visit.
int freeGenes(ResultsWorld& world) {
  int free = 0;
  for (const CreatureEntry& row : world.registry)
    for (const Gene& gene : dynamic_cast<PlayableCreature&>(*row.inst).skills)
      free += gene.justAdded;
  return free;
}

struct Expected {
  std::int32_t level;
  std::int32_t exp;
};

// One call of addExp: at most one level.
Expected afterExperience(Expected before, std::int32_t gained) {
  Expected expected{before.level, before.exp + gained};
  if (expected.exp >= FightResults::need(before.level)) {
    expected.exp -= static_cast<std::int32_t>(FightResults::need(before.level));
    ++expected.level;
  }
  return expected;
}

TEST(HeadlessCampaign, Europe1FromAFreshSaveThenAReplayAndALoss) {
  engine::TraceCapture trace;
  ResultsWorld world;
  world.selectedChar = "cat";
  PlayableCreature& cat = world.creature("cat");
  strongBuild(cat);
  engine::Random creatureRandom(3);
  FightCreatures creatures(creatureRandom);
  // A new game's map tutorial points at the first cup.
  world.gameVars.tutorial.map_1 = 0;

  for (int fight = 0; fight < 5; ++fight) {
    const std::string id = "europe1-" + std::to_string(fight + 1);
    const FightTicket ticket = cupTicket(cat, *creatures.roster.returnCreatureById(id), "europe1", fight);
    const int moneyBefore = world.gameVars.money;
    const std::array<int, 4> gemsBefore = world.gameVars.gems;
    CampaignFight f(world, creatures, "cat", ticket, 100 + fight);
    const Fighter& enemy = f.fight.engine().fighter(Side::enemy);
    const Expected expected = afterExperience(
        {cat.level, cat.exp}, FightResults::winExperience({true, 0, 0, enemy.life, enemy.level}, cat.level));
    ASSERT_TRUE(f.playToTheEnd()) << id;
    f.runFor(0.5);
    ASSERT_EQ(f.fight.engine().result(), 1) << id;
    // Booked as the results open, before the screen fills.
    EXPECT_TRUE(f.results.booked()) << id;
    EXPECT_EQ(f.host.fills, 0) << id;
    f.runFor(3);
    EXPECT_EQ(f.host.fills, 1) << id;

    StoredWorld stored(world.storage);
    PlayableCreature& storedCat = stored.creature("cat");
    EXPECT_EQ(storedCat.level, expected.level) << id;
    EXPECT_EQ(storedCat.exp, expected.exp) << id;
    const CupLevel& cup = cupOf(storedCat, "europe1");
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(cup.enemies[i].completed, i <= fight) << id << " fight " << i;
    const Booking& booking = f.results.booking();
    if (fight < 4) {
      const Reward& reward = ticket.reward;
      const int paid = stored.gameVars.money - moneyBefore;
      EXPECT_GE(paid, reward.money - reward.money / 4) << id;
      EXPECT_LE(paid, reward.money - reward.money / 4 + (reward.money - 1) / 4) << id;
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(stored.gameVars.gems[k] - gemsBefore[k], reward.gems[k]) << id;
      EXPECT_FALSE(cup.completed) << id;
      EXPECT_EQ(world.lastWonObj, (WonEvent{true, "enemy", fight, std::nullopt})) << id;
      EXPECT_TRUE(booking.toMap && !booking.toLab && !booking.getReward) << id;
      EXPECT_EQ(f.results.leaveBy("tomap").scene, "MapScene");
      EXPECT_TRUE(f.results.leaveBy("tomap").interstitial);
    } else {
      EXPECT_EQ(stored.gameVars.money, moneyBefore) << "the final pays through its chests";
      EXPECT_TRUE(cup.completed);
      EXPECT_FALSE(cup.started);
      EXPECT_FALSE(cupOf(storedCat, "europe2").locked);
      EXPECT_EQ(world.lastWonObj, (WonEvent{true, "level", std::string("europe2"), std::nullopt}));
      EXPECT_TRUE(booking.getReward && !booking.toMap && !booking.toLab);
      std::vector<std::string> dealt;
      for (const Chest& chest : f.chests.chests())
        dealt.push_back(chest.reward);
      std::sort(dealt.begin(), dealt.end());
      EXPECT_EQ(dealt, (std::vector<std::string>{"gene", "money", "shopItem"}));
      EXPECT_TRUE(f.host.opened);
      // The rest of the pool: open the gene chest after a watched video, unless the first was it.
      const Chest& first = f.chests.chests()[0];
      if (first.reward != "gene") {
        f.chests.openMoreComplete();
        for (const Chest& chest : f.chests.chests())
          if (chest.reward == "gene") {
            ASSERT_TRUE(f.chests.open(chest.no, false));
          }
      }
      StoredWorld granted(world.storage);
      ResultsWorld fresh;
      EXPECT_EQ(freeGenes(granted), freeGenes(fresh) + 1 + (first.reward == "money" && first.grant.gene));
      EXPECT_EQ(f.results.leaveBy("tolab").scene, "WindowsScene");
    }
    EXPECT_EQ(stored.gameVars.tutorial.map_1, -1);
    EXPECT_EQ(stored.gameVars.tutorial.map_2, 0);
  }

  // A paid replay: its first fight pays half, rounded up.
  world.gameVars.money = 1000;
  ASSERT_TRUE(cat.worldCup.replayCup("europe1", world.gameVars.money));
  {
    const FightTicket ticket = cupTicket(cat, *creatures.roster.returnCreatureById("europe1-1"), "europe1", 0);
    const int moneyBefore = world.gameVars.money;
    const std::array<int, 4> gemsBefore = world.gameVars.gems;
    CampaignFight f(world, creatures, "cat", ticket, 200);
    ASSERT_TRUE(f.playToTheEnd());
    f.runFor(3);
    ASSERT_EQ(f.fight.engine().result(), 1);
    EXPECT_TRUE(f.results.booking().wasCompleted);
    StoredWorld stored(world.storage);
    const int paid = stored.gameVars.money - moneyBefore;
    EXPECT_GE(paid, FightResults::halved(30));
    EXPECT_LE(paid, FightResults::halved(39));
    EXPECT_EQ(stored.gameVars.gems[2] - gemsBefore[2], 2);
    EXPECT_TRUE(cupOf(stored.creature("cat"), "europe1").started);
    EXPECT_TRUE(cupOf(stored.creature("cat"), "europe1").enemies[0].completed);
  }

  // A fresh dog loses to a continent's last final, and gains what its damage earns.
  {
    PlayableCreature& dog = world.creature("dog");
    FightTicket ticket = cupTicket(dog, *creatures.roster.returnCreatureById("namerica4-5"), "namerica4", 4);
    CampaignFight f(world, creatures, "dog", ticket, 300);
    ASSERT_TRUE(f.playToTheEnd());
    f.runFor(3);
    ASSERT_EQ(f.fight.engine().result(), 0);
    const FightEnd end = fightEndOf(f.fight.engine(), false);
    const std::int32_t gained = FightResults::lossExperience(end, 1);
    EXPECT_EQ(f.results.booking().gained, gained);
    EXPECT_TRUE(f.results.booking().toLab);
    StoredWorld stored(world.storage);
    const Expected expected = afterExperience({1, 0}, gained);
    EXPECT_EQ(stored.creature("dog").level, expected.level);
    EXPECT_EQ(stored.creature("dog").exp, expected.exp);
    EXPECT_FALSE(cupOf(stored.creature("dog"), "namerica4").enemies[0].completed);
  }
  EXPECT_FALSE(trace.contains("Uncaught"));
}

// Leaving through the pause menu at any moment from the fight's end to past the chest's grant: the result is
// booked once, and an opened chest is granted once.
TEST(HeadlessCampaign, LeavingAtAnyMomentAfterTheEndNeitherLosesNorDoublesTheBooking) {
  engine::TraceCapture trace;
  engine::Random moments(2026);
  engine::Random creatureRandom(3);
  FightCreatures creatures(creatureRandom);
  int settledOnLeaving = 0;
  int chestsOpened = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const bool strong = trial % 2 == 0;
    ResultsWorld world;
    ResultsWorld fresh;
    PlayableCreature& cat = world.creature("cat");
    if (strong)
      strongBuild(cat);
    for (int i = 0; i < 4; ++i)
      cupOf(cat, "europe1").enemies[i].completed = true;
    const std::string enemyId = strong ? "europe1-5" : "asia4-5";
    FightTicket ticket = cupTicket(cat, *creatures.roster.returnCreatureById(enemyId), strong ? "europe1" : "asia4", 4);
    const Expected before{cat.level, cat.exp};
    CampaignFight f(world, creatures, "cat", ticket, 500 + trial);
    f.host.rewardedVideoReady = !strong;
    ASSERT_TRUE(f.playToTheEnd()) << trial;
    const bool won = strong;
    const double leaveAt = moments.next() * 7;
    f.runFor(leaveAt);
    settledOnLeaving += f.fight.engine().result() < 0;
    f.fight.engine().settleOnLeaving();
    f.fight.clock().dispose();
    f.fight.engine().settleOnLeaving();

    ASSERT_TRUE(f.results.booked()) << "trial " << trial << " left at " << leaveAt;
    const Booking& booking = f.results.booking();
    EXPECT_EQ(booking.win, won) << trial;
    StoredWorld stored(world.storage);
    const Expected expected = afterExperience(before, booking.gained);
    EXPECT_EQ(stored.creature("cat").level, expected.level) << trial;
    EXPECT_EQ(stored.creature("cat").exp, expected.exp) << trial;
    EXPECT_EQ(cupOf(stored.creature("cat"), "europe1").completed, won) << trial;
    int items = 0;
    for (const auto& [id, item] : stored.items)
      items += id == "slot" || id == "energy" || id == "stimpack" ? 0 : item.num;
    const Chest* opened = nullptr;
    for (const Chest& chest : f.chests.chests())
      if (chest.opened)
        opened = &chest;
    EXPECT_EQ(opened != nullptr, f.host.opened) << trial;
    chestsOpened += opened != nullptr;
    const ChestGrant none;
    const ChestGrant& grant = opened ? opened->grant : none;
    EXPECT_EQ(items, grant.item ? grant.item->count : 0) << trial;
    EXPECT_EQ(freeGenes(stored), freeGenes(fresh) + (grant.gene ? 1 : 0)) << trial;
    EXPECT_EQ(stored.gameVars.money, booking.coins + grant.coins) << trial;
  }
  // Some leave before the results open (during the revive offer too), some after a chest was granted.
  EXPECT_GT(settledOnLeaving, 0);
  EXPECT_GT(chestsOpened, 0);
  EXPECT_FALSE(trace.contains("Uncaught"));
}

} // namespace
