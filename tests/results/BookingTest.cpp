/*
 * Checks how a finished fight is turned into experience, points, coins, gems, cup or challenge
 * progress and the next scene. The first tests call the static rules of FightResults with tables
 * of numbers. The later ones build a ResultsWorld and a FightTicket, join them in a Booked, call
 * book with the fight's end, and then read both the returned Booking and the changed world. Random
 * draws are scripted, so a coin amount is an exact number. The state lives in the world, so a test
 * that books twice in one world sees the first booking's effects unless it resets them.
 */
#include "ResultsTesting.h"

#include <gtest/gtest.h>

namespace {

// The expected values follow a factor on the life counted: a sixth more for each level the enemy
// is above, a tenth less for each level below. Three levels above gives 500 * 1.5 = 750 and four
// below gives 500 * 0.6 = 300. The row with 49 pins down that the product is cut off, not rounded,
// where an exact tenth would give 50.
struct ExperienceCase {
  const char* rule;
  bool win;
  std::int32_t enemyLevel;
  std::int32_t enemyMaxLife;
  // Life the enemy has left. For a loss, the damage is the maximum less this: 400 - 100 = 300, and
  // two levels up makes it 300 * 8 / 6 = 400.
  std::int32_t enemyLife;
  std::int32_t playerLevel;
  std::int32_t gained;
};

// clang-format off
const ExperienceCase experienceCases[] = {
    {"equal levels win the enemy's life",             true,  10, 500,  0,    10, 500},
    {"an enemy one level above gives 583",            true,  11, 500,  0,    10, 583},
    {"an enemy three levels above gives 750",         true,  13, 500,  0,    10, 750},
    {"an enemy six levels above gives 1000",          true,  16, 500,  0,    10, 1000},
    {"an enemy one level below gives 450",            true,  9,  500,  0,    10, 450},
    {"an enemy four levels below gives 300",          true,  6,  500,  0,    10, 300},
    {"nine levels below gives 49, not 50",            true,  1,  500,  0,    10, 49},
    {"ten levels below gives nothing",                true,  1,  500,  0,    11, 0},
    {"twelve levels below gives nothing, not less",   true,  1,  500,  0,    13, 0},
    {"a win counts at most 1300 life",                true,  5,  2600, 0,    5,  1300},
    {"a loss counts the damage dealt",                false, 5,  400,  100,  5,  300},
    {"a loss to a big enemy is scaled to 1300 life",  false, 5,  2600, 1300, 5,  650},
    {"a loss two levels up scales the damage",        false, 7,  400,  100,  5,  400},
};
// clang-format on

TEST(FightExperience, FollowsTheLevelFactorAndTheDamageDealt) {
  for (const ExperienceCase& c : experienceCases) {
    // The order is win, own life left, enemy life left, enemy maximum life, enemy level. The
    // fields are positional and mostly integers, so a swapped pair would still compile.
    const FightEnd end{c.win, 10, c.enemyLife, c.enemyMaxLife, c.enemyLevel};
    const std::int32_t gained =
        c.win ? FightResults::winExperience(end, c.playerLevel) : FightResults::lossExperience(end, c.playerLevel);
    EXPECT_EQ(gained, c.gained) << c.rule;
  }
}

// The four values fit 50 * level * (level + 1): level 3 needs 50 * 3 * 4 = 600 and level 9 needs
// 4500. The need counts from the start of that level, as a level-up subtracts it from the
// experience.
TEST(FightExperience, TheNeedOfALevelGrowsWithIt) {
  EXPECT_EQ(FightResults::need(1), 100);
  EXPECT_EQ(FightResults::need(2), 300);
  EXPECT_EQ(FightResults::need(3), 600);
  EXPECT_EQ(FightResults::need(9), 500 * 9);
}

struct PointsCase {
  const char* rule;
  bool win;
  // The sign is easy to misread: -1 means the opponent is one level higher, so with the player at
  // 20 the opponent is at 21.
  int opponentBelow; // levels the opponent is below the player; negative when above
  int points;
};

// clang-format off
const PointsCase pointsCases[] = {
    {"a win over one a level above",      true,  -1, 70},
    {"a win over an equal",               true,  0,  80},
    {"a win over one a level below",      true,  1,  90},
    {"a win over one two levels below",   true,  2,  100},
    {"a win over one three levels below", true,  3,  40},
    {"a win over one five levels below",  true,  5,  40},
    {"a win over one six levels below",   true,  6,  30},
    {"a loss to a stronger one",          false, -3, 20},
    {"a loss to an equal",                false, 0,  15},
    {"a loss to one two levels below",    false, 2,  25},
    {"a loss to one four levels below",   false, 4,  -10},
    {"a loss to one eight levels below",  false, 8,  -30},
};
// clang-format on

TEST(PvpPoints, FollowTheLevelDifference) {
  // The second argument is the opponent's level and the third the player's. A base of 20 keeps the
  // opponent's level positive in the whole table, the lowest being 20 - 8 = 12.
  for (const PointsCase& c : pointsCases)
    EXPECT_EQ(FightResults::pvpPoints(c.win, 20 - c.opponentBelow, 20), c.points) << c.rule;
}

// An extreme level must end at the largest 32-bit signed value instead of wrapping round to a
// negative score.
TEST(PvpPoints, AClaimedHugeLevelDoesNotOverflow) {
  EXPECT_EQ(FightResults::pvpPoints(true, 2147483647, 1), 2147483647);
}

// Odd amounts gain from the rounding, so 1 stays 1 and 53 becomes 27, while 0 stays 0.
TEST(Halving, RoundsHalvesUp) {
  EXPECT_EQ(FightResults::halved(1), 1);
  EXPECT_EQ(FightResults::halved(3), 2);
  EXPECT_EQ(FightResults::halved(53), 27);
  EXPECT_EQ(FightResults::halved(0), 0);
}

// A fight's results for a creature of the world, with its draws scripted.
struct Booked {
  Booked(ResultsWorld& world, FightTicket ticket, std::initializer_list<double> draws, const std::string& who = "cat",
         int savedStreak = 0)
      : random(draws), results(std::move(ticket), world.context(who, random), savedStreak) {}
  // Must stay declared before results: members are initialised in declaration order, and the
  // context given to results is built from this object.
  engine::ScriptedRandom random;
  FightResults results;
};

// A ticket with a reward but no cup, challenge or PvP flag. Tests that need a challenge set it on
// the returned ticket.
FightTicket rewardTicket(int money, std::array<int, 4> gems = {0, 0, 0, 0}, bool key = false) {
  FightTicket ticket;
  ticket.reward = {money, gems, key};
  return ticket;
}

const EnemyRecord& rosterRow(const std::string& id) {
  // Static, so the returned reference stays valid after the call. The id must be in the roster,
  // because the lookup is dereferenced unchecked.
  static const EnemyCreatures roster;
  return *roster.returnCreatureById(id);
}

// The fight index counts from 0 but roster ids count from 1, so fight 1 meets "europe1-2" and
// fight 4 is the cup's final.
FightTicket europeTicket(ResultsWorld& world, int fight) {
  const std::string id = "europe1-" + std::to_string(fight + 1);
  return cupTicket(world.creature("cat"), rosterRow(id), "europe1", fight);
}

TEST(CupResults, AWonFightPaysItsCoinsAndGemsAndMarksTheCup) {
  struct Case {
    double draw;
    int coins;
  };
  // The two draws mark the ends of the coin range: the lowest pays 45, and one just below 1 pays
  // 59.
  for (const Case c : {Case{0, 45}, Case{0.999, 59}}) {
    ResultsWorld world;
    Booked booked(world, europeTicket(world, 1), {c.draw});
    const Booking& booking = booked.results.book({true, 50, 0, 500, 1});
    EXPECT_EQ(booking.coins, c.coins);
    EXPECT_EQ(world.gameVars.money, c.coins);
    EXPECT_EQ(world.gameVars.gems, (std::array<int, 4>{1, 2, 1, 0}));
    EXPECT_TRUE(booking.toMap);
    EXPECT_FALSE(booking.toLab);
    EXPECT_FALSE(booking.getReward);
    CupLevel& cup = *std::get<CupLevel*>(world.creature("cat").worldCup.getTournamentById("europe1"));
    // The ticket names index 1, yet slot 0 is checked: in a cup with nothing completed, a win
    // completes the first slot.
    EXPECT_TRUE(cup.enemies[0].completed);
    EXPECT_EQ(world.saves, 1);
  }
}

TEST(CupResults, AReplayOfACompletedCupPaysHalf) {
  ResultsWorld world;
  CupLevel& cup = *std::get<CupLevel*>(world.creature("cat").worldCup.getTournamentById("europe1"));
  cup.completed = true;
  // Completed and started together describe a cup that is being replayed; a cup just won for the
  // first time is completed but no longer started.
  cup.started = true;
  for (double draw : {0.0, 0.999}) {
    // Both rounds share one world, so the purse is emptied first; otherwise the second check would
    // see the sum of two payments.
    world.gameVars.money = 0;
    world.gameVars.gems = {0, 0, 0, 0};
    Booked booked(world, europeTicket(world, 1), {draw});
    const Booking& booking = booked.results.book({true, 50, 0, 500, 1});
    EXPECT_TRUE(booking.wasCompleted);
    // The halves of 45 and 59 are rounded up to 23 and 30. Gems are halved kind by kind in the
    // same way, so 1, 2, 1, 0 becomes 1, 1, 1, 0.
    EXPECT_EQ(world.gameVars.money, draw == 0 ? 23 : 30);
    EXPECT_EQ(world.gameVars.gems, (std::array<int, 4>{1, 1, 1, 0}));
  }
}

TEST(CupResults, ALossPaysHalfTheCoinsAndLeadsToTheLab) {
  ResultsWorld world;
  Booked booked(world, europeTicket(world, 1), {0.999});
  const Booking& booking = booked.results.book({false, 0, 100, 400, 1});
  EXPECT_EQ(booking.coins, 42);
  EXPECT_EQ(world.gameVars.money, 42);
  EXPECT_EQ(world.gameVars.gems, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(booking.toLab);
  EXPECT_FALSE(booking.toMap);
  // The damage is 400 - 100 = 300 at equal levels. Level 1 takes 100 of it, which leaves the cat
  // at level 2 with 200.
  EXPECT_EQ(booking.gained, 300);
  EXPECT_EQ(world.creature("cat").level, 2);
  EXPECT_EQ(world.creature("cat").exp, 200);
  EXPECT_FALSE(std::get<CupLevel*>(world.creature("cat").worldCup.getTournamentById("europe1"))->enemies[0].completed);
}

TEST(CupResults, AFightWithTheKeyPaysThroughTheChests) {
  ResultsWorld world;
  // No draw is scripted, since a fight with the key pays no coins when it is booked. The way to
  // the map or lab is also held back in favour of the reward button.
  Booked booked(world, europeTicket(world, 4), {});
  const Booking& booking = booked.results.book({true, 50, 0, 500, 1});
  EXPECT_TRUE(booking.key);
  EXPECT_TRUE(booking.getReward);
  EXPECT_FALSE(booking.toMap);
  EXPECT_FALSE(booking.toLab);
  EXPECT_EQ(world.gameVars.money, 0);
}

TEST(CupResults, TheThirdFightEndsTheFirstLabTutorialAndFinalsUnlockTheirContinent) {
  ResultsWorld world;
  world.gameVars.tutorial.lab_new = 2;
  Booked third(world, cupTicket(world.creature("cat"), rosterRow("europe1-3"), "europe1", 2), {0.5});
  third.results.book({true, 50, 0, 500, 1});
  EXPECT_EQ(world.gameVars.tutorial.lab_new, -1);
  Booked final(world, cupTicket(world.creature("cat"), rosterRow("asia4-5"), "asia4", 4), {});
  final.results.book({true, 50, 0, 500, 1});
  // The list holds one entry although two fights were booked, so the europe1 fight must not ask
  // for anything.
  EXPECT_EQ(world.services.asked, std::vector<std::string>{"win_asia"});
}

TEST(Results, AreBookedOnceHoweverOftenAsked) {
  ResultsWorld world;
  Booked booked(world, europeTicket(world, 0), {0.5});
  booked.results.book({true, 50, 0, 500, 1});
  const int money = world.gameVars.money;
  const std::int32_t exp = world.creature("cat").exp;
  // The second call deliberately reports a loss. It must return the first booking, still a win,
  // and leave money, experience and the save count alone.
  const Booking& again = booked.results.book({false, 0, 10, 500, 1});
  EXPECT_TRUE(again.win);
  EXPECT_EQ(world.gameVars.money, money);
  EXPECT_EQ(world.creature("cat").exp, exp);
  EXPECT_EQ(world.saves, 1);
}

TEST(Results, ALevelUpRisesOneLevelAndKeepsTheRest) {
  ResultsWorld world;
  PlayableCreature& cat = world.creature("cat");
  Booked booked(world, rewardTicket(0), {0.5});
  // From level 1 the 1300 gained less the 100 needed leaves 1200. That exceeds the 300 level 2
  // needs, yet one booking raises one level at most.
  booked.results.book({true, 50, 0, 1300, 1});
  EXPECT_EQ(cat.level, 2);
  EXPECT_EQ(cat.exp, 1200);
  const Booking& booking = booked.results.booking();
  EXPECT_TRUE(booking.levelUp);
  EXPECT_DOUBLE_EQ(booking.barTo, 1);
  // The second part of the bar is not capped at 1: 1200 / 300 gives 4.
  EXPECT_DOUBLE_EQ(booking.secondPart, 1200.0 / 300);
}

// The service maps the dog's and the cat's keys only; a rat's ask unlocks nothing there.
TEST(Results, ALevelNineCreatureReachingTenAsksForItsAchievement) {
  for (const char* who : {"dog", "cat", "rat"}) {
    ResultsWorld world;
    PlayableCreature& creature = world.creature(who);
    creature.level = 9;
    // Level 9 needs 4500, so 4400 plus the 500 for an enemy of equal level crosses it and reaches
    // level 10.
    creature.exp = 4400;
    Booked booked(world, rewardTicket(0), {0.5}, who);
    booked.results.book({true, 50, 0, 500, 9});
    EXPECT_EQ(creature.level, 10);
    EXPECT_EQ(world.services.asked, std::vector<std::string>{std::string("get_lvl10_") + who});
  }
}

TEST(ChallengeResults, TheRankLadderCountsStarsBothWays) {
  ResultsWorld world;
  FightTicket ticket = rewardTicket(100);
  ticket.challenge = "rankup";
  Booked won(world, ticket, {0.5});
  won.results.book({true, 50, 0, 500, 1});
  EXPECT_EQ(world.gameVars.challenges.rankup.stars, 1);
  EXPECT_EQ(world.lastWonObj.challenge, "rankup_win");
  // Reset so that the loss is measured from zero, which shows that stars may go negative.
  world.gameVars.challenges.rankup.stars = 0;
  Booked lost(world, ticket, {0.5});
  lost.results.book({false, 0, 250, 500, 1});
  EXPECT_EQ(world.gameVars.challenges.rankup.stars, -1);
  EXPECT_EQ(world.lastWonObj.challenge, "rankup_lose");
}

TEST(ChallengeResults, AModWinMovesTheTrackAndCarriesTheLife) {
  struct Case {
    const char* rule;
    // Slot values as the cases use them: -1 is not yet open, 0 is open to fight, 2 is won. A loss
    // writes 1.
    std::array<int, 5> before;
    std::array<int, 5> after;
    int canrise;
  };
  const Case cases[] = {
      {"the first slot won opens the second", {0, -1, -1, -1, -1}, {2, 0, -1, -1, -1}, 0},
      {"the fifth slot won earns a resurrection", {2, 2, 2, 2, 0}, {2, 2, 2, 2, 2}, 1},
      {"a track without an open slot stays", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, 0},
  };
  for (const Case& c : cases) {
    ResultsWorld world;
    world.gameVars.challenges.mod->winArr = c.before;
    // Wins and the record start equal, so one more win has to raise both to 5, even on a track
    // without an open slot.
    world.gameVars.challenges.mod->wins = 4;
    world.gameVars.challenges.mod->maxwins = 4;
    FightTicket ticket = rewardTicket(100);
    ticket.challenge = "mod";
    Booked booked(world, ticket, {0.5});
    const Booking& booking = booked.results.book({true, 77, 0, 500, 1});
    const ModChallengeState& mod = *world.gameVars.challenges.mod;
    EXPECT_EQ(mod.winArr, c.after) << c.rule;
    EXPECT_EQ(mod.canrise, c.canrise) << c.rule;
    EXPECT_EQ(mod.wins, 5);
    EXPECT_EQ(mod.maxwins, 5);
    // The life left in the fight is stored for the next one, while experience stays untouched.
    EXPECT_EQ(mod.life, 77);
    EXPECT_EQ(world.lastWonObj.challenge, "mod_win");
    EXPECT_FALSE(booking.expBar);
    EXPECT_TRUE(booking.toLab);
    EXPECT_FALSE(booking.toMap);
    EXPECT_FALSE(booking.captions);
    EXPECT_EQ(world.creature("cat").exp, 0);
    EXPECT_EQ(world.saves, 1);
  }
}

TEST(ChallengeResults, AModLossKillsTheCreature) {
  ResultsWorld world;
  world.gameVars.challenges.mod->winArr = {2, 0, -1, -1, -1};
  // Set above zero so that the 0 checked below can come only from booking the loss. The lost slot
  // turns from 0 to 1 and the next one stays closed.
  world.gameVars.challenges.mod->life = 300;
  FightTicket ticket = rewardTicket(100);
  ticket.challenge = "mod";
  Booked booked(world, ticket, {0.5});
  booked.results.book({false, 0, 200, 500, 1});
  const ModChallengeState& mod = *world.gameVars.challenges.mod;
  EXPECT_EQ(mod.winArr, (std::array<int, 5>{2, 1, -1, -1, -1}));
  EXPECT_TRUE(mod.dead);
  EXPECT_EQ(mod.life, 0);
  EXPECT_EQ(world.lastWonObj.challenge, "mod_lose");
  EXPECT_EQ(world.creature("cat").exp, 0);
  EXPECT_EQ(booked.results.leaveBy("tolab").scene, "WindowsModScene");
}

FightTicket pvpTicket(bool friendly = false) {
  FightTicket ticket;
  ticket.pvp = true;
  ticket.friendly = friendly;
  return ticket;
}

TEST(PvpResults, AWinTakesBackTheEntryLossAndRestoresTheStreak) {
  ResultsWorld world;
  MultiplayerStats& stats = world.gameVars.multiplayer;
  // Starts with 3 wins, 5 losses and 75 points. The win removes one loss again, leaving 4, and the
  // streak resumes from the saved 4 passed to Booked, not from the stats, to reach 5.
  stats = {"default", 3, 5, 75, 50, 0, 0};
  world.creature("cat").level = 10;
  Booked booked(world, pvpTicket(), {0.5}, "cat", 4);
  booked.results.book({true, 50, 0, 500, 7});
  // Level 10 against level 7 is three levels below, which the points table sets at 40.
  EXPECT_EQ(stats.points, 75 + 40);
  EXPECT_EQ(stats.wins, 4);
  EXPECT_EQ(stats.loses, 4);
  EXPECT_EQ(stats.streak, 5);
}

TEST(PvpResults, ALossNeverLeavesPointsBelowNone) {
  ResultsWorld world;
  world.gameVars.multiplayer.points = 12;
  // The opponent is fifteen levels below. The table already takes 30 points at eight, more than
  // the 12 held, so the total has to stop at 0.
  world.creature("cat").level = 20;
  Booked booked(world, pvpTicket(), {0.5});
  booked.results.book({false, 0, 100, 500, 5});
  EXPECT_EQ(world.gameVars.multiplayer.points, 0);
}

TEST(PvpResults, TheFirstAndTheTwentyFifthWinUnlockTheirAchievements) {
  struct Case {
    int winsBefore;
    std::vector<std::string> asked;
  };
  // The achievements are asked for at exactly 1 and 25 wins after booking; the neighbouring counts
  // make sure that passing a threshold does not ask again.
  const Case cases[] = {{0, {"win_pvp1"}}, {1, {}}, {24, {"win_pvp25"}}, {25, {}}};
  for (const Case& c : cases) {
    ResultsWorld world;
    world.gameVars.multiplayer.wins = c.winsBefore;
    world.gameVars.multiplayer.loses = 1;
    Booked booked(world, pvpTicket(), {0.5});
    booked.results.book({true, 50, 0, 500, 1});
    EXPECT_EQ(world.services.asked, c.asked) << c.winsBefore;
  }
}

TEST(PvpResults, AFriendlyFightBooksNothingButShowsTheBar) {
  ResultsWorld world;
  world.gameVars.multiplayer = {"default", 3, 5, 75, 50, 2, 0};
  // A copy, not a reference, so that the later comparison covers the whole of the stats before and
  // after booking.
  const MultiplayerStats before = world.gameVars.multiplayer;
  Booked booked(world, pvpTicket(true), {0.5});
  const Booking& booking = booked.results.book({true, 50, 0, 500, 1});
  EXPECT_EQ(world.gameVars.multiplayer, before);
  EXPECT_EQ(booking.gained, 0);
  EXPECT_TRUE(booking.expBar);
  EXPECT_FALSE(booking.showCoins);
  EXPECT_EQ(world.gameVars.money, 0);
  EXPECT_EQ(world.creature("cat").exp, 0);
}

TEST(Leaving, EachButtonLeadsWhereTheTableSays) {
  struct Case {
    const char* rule;
    FightTicket ticket;
    const char* button;
    Leaving leaving;
  };
  FightTicket tutorial;
  tutorial.tutorial = true;
  FightTicket mod;
  mod.challenge = "mod";
  const Case cases[] = {
      {"TO MAP: the map after an interstitial", FightTicket{}, "tomap", {"MapScene", true, true}},
      {"TO LAB: the lab after an interstitial", FightTicket{}, "tolab", {"WindowsScene", true, true}},
      {"TO LAB after a mod fight: the mod lab", mod, "tolab", {"WindowsModScene", true, true}},
      {"TO LAB after the tutorial: the lab at once", tutorial, "tolab", {"WindowsScene", false, false}},
  };
  for (const Case& c : cases) {
    ResultsWorld world;
    engine::Random random(1);
    // Nothing is booked here: the next scene follows from the ticket and the button alone, so
    // leaveBy works on a const object before any book call.
    const FightResults results(c.ticket, world.context("cat", random));
    const Leaving leaving = results.leaveBy(c.button);
    EXPECT_EQ(leaving.scene, c.leaving.scene) << c.rule;
    EXPECT_EQ(leaving.showLoading, c.leaving.showLoading) << c.rule;
    EXPECT_EQ(leaving.interstitial, c.leaving.interstitial) << c.rule;
  }
}

} // namespace
