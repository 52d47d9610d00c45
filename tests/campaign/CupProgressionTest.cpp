/*
 * Checks the campaign rules of WorldCup as plain model state, with no game or frames running. Each
 * winTour call completes the next open fight of a cup; the fifth completes the cup, opens what
 * follows and puts the news into a WonEvent. A replay bought with replayCup clears the fights but
 * leaves the cup completed. The record is carried from call to call and stays untouched when there
 * is no news, so tests copy or reset it before they compare.
 */
#include "model/GameVars.h"
#include "model/creatures/WorldCup.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// For an enemy the second argument is the index from 0 of the fight just won; for a level or stage
// it is the id of what was opened. The challenge is left empty.
WonEvent news(const std::string& what, std::variant<std::string, int> unlocked) {
  return {true, what, std::move(unlocked), std::nullopt};
}

// For ids of cups only: std::get throws std::bad_variant_access when the variant holds another
// alternative. The reference points into the given WorldCup and must not outlive it.
CupLevel& cupOf(WorldCup& cup, const std::string& id) {
  return *std::get<CupLevel*>(cup.getTournamentById(id));
}

std::vector<bool> fightsDone(const CupLevel& level) {
  std::vector<bool> done;
  for (const CupFight& fight : level.enemies)
    done.push_back(fight.completed);
  return done;
}

// Plays the first `cups` cups of the campaign in table order.
void winCups(WorldCup& cup, TutorialFlags& tutorial, WonEvent& record, int cups) {
  // Counts across continents and is tested before a cup is played, so 0 wins nothing and 4 wins
  // all of Europe and stops before africa1.
  int played = 0;
  for (const CupTournament& tour : cup.tournament)
    for (const CupLevel& level : tour.levels) {
      if (played++ == cups)
        return;
      for (int fight = 0; fight < 5; ++fight)
        cup.winTour(level.id, tutorial, record);
    }
}

class CupProgression : public ::testing::Test {
protected:
  WorldCup cup;
  TutorialFlags tutorial;
  WonEvent record;
};

TEST_F(CupProgression, AWholeCampaignInOrderOpensEveryCupAndContinentOnce) {
  tutorial.map_1 = 0;
  std::map<std::string, int> counts;
  const std::vector<CupTournament>& table = cup.tournament;
  for (std::size_t c = 0; c < table.size(); ++c)
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string cupId = table[c].levels[k].id;
      for (int fight = 0; fight < 5; ++fight) {
        const std::string fightId = cupId + "-" + std::to_string(fight + 1);
        EXPECT_FALSE(table[c].levels[k].locked) << "the cup of " << fightId << " is open when it is fought";
        const WonEvent before = record;
        cup.winTour(cupId, tutorial, record);
        // Starts from the unchanged record, which is what the very last fight must leave. Fights 1
        // to 4 report the index 0 to 3, a fifth fight names the next cup, and the fifth of a
        // continent's last cup names the next continent.
        WonEvent expected = before;
        if (fight < 4)
          expected = news("enemy", fight);
        else if (k < 3)
          expected = news("level", table[c].levels[k + 1].id);
        else if (c + 1 < table.size())
          expected = news("stage", table[c + 1].id);
        EXPECT_EQ(record, expected) << fightId;
        if (record.won)
          ++counts[record.what];
        // The map shows the news before the next fight is chosen.
        record.won = false;
      }
    }
  // Six continents of four cups make 24 x 4 = 96 ordinary wins, 6 x 3 = 18 cups opened within a
  // continent and 5 continents opened, so 119 of the 120 wins bring news.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"enemy", 96}, {"level", 18}, {"stage", 5}}));
  EXPECT_EQ(record, (WonEvent{false, "enemy", 3, std::nullopt})) << "nothing follows namerica4-5";
  for (const CupTournament& tour : table)
    for (const CupLevel& level : tour.levels) {
      EXPECT_FALSE(level.locked) << level.id;
      EXPECT_TRUE(level.completed) << level.id;
      EXPECT_FALSE(level.started) << level.id;
      EXPECT_EQ(fightsDone(level), std::vector<bool>(5, true)) << level.id;
    }
}

TEST_F(CupProgression, TheFirstWinMovesTheMapTutorialToItsSecondStepOnce) {
  struct Case {
    const char* name;
    int map1;
    int map2;
    int map1After;
    int map2After;
  };
  // A step under way is 0 and one that isn't is -1. Only a map_1 of 0 causes the move, which sets
  // it to -1 and map_2 to 0; the other two cases come out as they went in.
  const Case cases[] = {
      {"first step under way", 0, -1, -1, 0},
      {"already past it", -1, -1, -1, -1},
      {"second step under way", -1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    WorldCup fresh;
    TutorialFlags flags;
    WonEvent event;
    flags.map_1 = c.map1;
    flags.map_2 = c.map2;
    fresh.winTour("europe1", flags, event);
    EXPECT_EQ(flags.map_1, c.map1After) << c.name;
    EXPECT_EQ(flags.map_2, c.map2After) << c.name;
    EXPECT_EQ(event, news("enemy", 0)) << c.name;
    EXPECT_EQ(fightsDone(fresh.tournament[0].levels[0]), (std::vector<bool>{true, false, false, false, false}));
  }
}

TEST_F(CupProgression, FinalsCompleteTheCupAndOpenTheNextCupOrContinent) {
  winCups(cup, tutorial, record, 1);
  EXPECT_TRUE(cupOf(cup, "europe1").completed);
  EXPECT_FALSE(cupOf(cup, "europe1").started);
  EXPECT_FALSE(cupOf(cup, "europe2").locked);
  EXPECT_EQ(record, news("level", "europe2"));

  WorldCup other;
  winCups(other, tutorial, record, 4);
  EXPECT_EQ(record, news("stage", "africa")) << "the continent's id, not its first cup's";
  EXPECT_FALSE(cupOf(other, "africa1").locked);
  EXPECT_TRUE(cupOf(other, "africa2").locked);
}

TEST_F(CupProgression, AReplayRunsTheFightsAgainAndItsFinalOpensNothing) {
  winCups(cup, tutorial, record, 2);
  ASSERT_FALSE(cupOf(cup, "europe3").locked);
  // A replay costs 300, so 10 must remain.
  int money = 310;
  ASSERT_TRUE(cup.replayCup("europe2", money));
  EXPECT_EQ(money, 10);
  CupLevel& europe2 = cupOf(cup, "europe2");
  EXPECT_TRUE(europe2.completed) << "the replay pays at the completed-cup rate";
  EXPECT_TRUE(europe2.started);
  EXPECT_EQ(fightsDone(europe2), std::vector<bool>(5, false));
  for (int fight = 0; fight < 4; ++fight) {
    cup.winTour("europe2", tutorial, record);
    EXPECT_EQ(record, news("enemy", fight));
    EXPECT_TRUE(europe2.started);
  }
  // With won cleared, news written by the final would show as a difference from the copy taken
  // next.
  record.won = false;
  const WonEvent shown = record;
  cup.winTour("europe2", tutorial, record);
  EXPECT_EQ(record, shown);
  EXPECT_TRUE(europe2.completed);
  EXPECT_FALSE(europe2.started);
  EXPECT_EQ(fightsDone(europe2), std::vector<bool>(5, true));
  // The cup after europe2 was open before the replay, so the final must not move on and open the
  // one after it.
  EXPECT_TRUE(cupOf(cup, "europe4").locked);
}

TEST_F(CupProgression, AReplayIsRefusedUnlessACompletedCupIsPaidFor) {
  winCups(cup, tutorial, record, 1);
  struct Case {
    const char* name;
    const char* cupId;
    int money;
  };
  // The first case is one coin short of the price; the others have plenty, so money can't be the
  // reason for their refusal.
  const Case cases[] = {
      {"too few coins", "europe1", 299},
      {"a cup not completed", "europe2", 1000},
      {"a locked cup", "europe3", 1000},
      {"a continent", "europe", 1000},
  };
  for (const Case& c : cases) {
    int money = c.money;
    EXPECT_FALSE(cup.replayCup(c.cupId, money)) << c.name;
    EXPECT_EQ(money, c.money) << c.name;
  }
  EXPECT_FALSE(cupOf(cup, "europe1").started);
  EXPECT_EQ(fightsDone(cupOf(cup, "europe1")), std::vector<bool>(5, true));
  // Enough for two replays, so the second refusal comes from the replay under way and not from the
  // price.
  int money = 600;
  ASSERT_TRUE(cup.replayCup("europe1", money));
  EXPECT_FALSE(cup.replayCup("europe1", money)) << "a replay under way is not bought twice";
  EXPECT_EQ(money, 300);
}

TEST_F(CupProgression, ACallOnACompletedCupMarksNoFightAndRunsTheCompletionAgain) {
  winCups(cup, tutorial, record, 1);
  CupLevel& europe1 = cupOf(cup, "europe1");
  // A state made by hand: all five fights are done, yet the cup counts as started and the next one
  // is locked, which gives the repeated completion something to change.
  europe1.started = true;
  cupOf(cup, "europe2").locked = true;
  record = WonEvent{};
  cup.winTour("europe1", tutorial, record);
  EXPECT_FALSE(europe1.started);
  EXPECT_FALSE(cupOf(cup, "europe2").locked);
  EXPECT_EQ(record, news("level", "europe2"));
  EXPECT_EQ(fightsDone(cupOf(cup, "europe2")), std::vector<bool>(5, false));

  record.won = false;
  const WonEvent shown = record;
  cup.winTour("europe1", tutorial, record);
  EXPECT_EQ(record, shown) << "no news when the next cup is open already";
}

TEST_F(CupProgression, NewsDropsTheChallengeResultAndNoNewsKeepsIt) {
  record.challenge = "mod_win";
  cup.winTour("europe1", tutorial, record);
  EXPECT_EQ(record, news("enemy", 0));
  EXPECT_FALSE(record.challenge.has_value());

  WorldCup replayed;
  winCups(replayed, tutorial, record, 2);
  int money = 300;
  ASSERT_TRUE(replayed.replayCup("europe1", money));
  for (int fight = 0; fight < 4; ++fight)
    replayed.winTour("europe1", tutorial, record);
  // Set only now, because the news of the four fights before would have dropped it.
  record.challenge = "mod_lose";
  const WonEvent beforeFinal = record;
  replayed.winTour("europe1", tutorial, record);
  EXPECT_EQ(record, beforeFinal);
  EXPECT_EQ(record.challenge, "mod_lose");
}

TEST_F(CupProgression, AnIdThatNamesNoCupChangesNoFlag) {
  // An untouched twin, the reference for the flags compared at the end.
  const WorldCup fresh;
  // The id of a continent, the id of a fight, an empty id and one that matches nothing.
  for (const char* id : {"europe", "europe1-1", "", "mars1"}) {
    cup.winTour(id, tutorial, record);
    EXPECT_EQ(record, WonEvent{}) << id;
  }
  for (std::size_t c = 0; c < cup.tournament.size(); ++c)
    for (std::size_t k = 0; k < 4; ++k) {
      const CupLevel& now = cup.tournament[c].levels[k];
      const CupLevel& was = fresh.tournament[c].levels[k];
      EXPECT_EQ(std::tuple(now.locked, now.completed, now.started), std::tuple(was.locked, was.completed, was.started));
      EXPECT_EQ(fightsDone(now), fightsDone(was));
    }
}

} // namespace
