/*
 * Checks the rank ladder with scripted random numbers, so each draw's place in the sequence
 * matters. ticket builds the next fight's reward and enemy from the rank, stars and player level;
 * settle takes the result string of a finished fight and updates the stars, the enemy and, at
 * three stars, the rank and position. All of that lives in RankupState, which the short-lived
 * RankLadder objects change through a reference.
 */
#include "model/RankLadder.h"

#include "model/creatures/EnemyCreatures.h"
#include "model/creatures/WorldCup.h"

#include <gtest/gtest.h>

namespace {

// Holds the state between calls, since settle builds a new RankLadder each time. Tests replace or
// extend the random script before calling it.
struct Ladder {
  RankupState rankup;
  WorldCup cup;
  engine::ScriptedRandom random;
  int saves = 0;

  LadderOutcome settle(const std::string& result) {
    return RankLadder(rankup, cup.coords, random).settle(result, [this] { ++saves; });
  }
};

TEST(RankLadder, TheRankFightsRewardAndEnemyFollowTheRankTheStarsAndTheLevel) {
  struct Case {
    const char* rule;
    int rank;
    int stars;
    int playerLevel;
    std::array<int, 4> gems;
    int money;
    bool key;
  };
  // The draws: three basic gems of 0..3, one special of 0..1, then the coins' 0..29.
  const Case cases[] = {
      {"the highest draws at rank 1", 1, 0, 6, {3, 3, 3, 1}, 99, false},
      {"a player ten times the rank gets half the gems, rounded down", 1, 1, 10, {1, 1, 1, 0}, 99, false},
      {"the second star brings the key", 3, 2, 12, {3, 3, 3, 1}, 239, true},
  };
  const EnemyCreatures enemies;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Ladder ladder;
    ladder.rankup.rank = c.rank;
    ladder.rankup.stars = c.stars;
    // Five draws of 0.99 give the top of each range: 3 for a basic gem, 1 for the special one, 29
    // for the coins. That leaves a fixed part of 99 - 29 = 70 coins at rank 1 and 239 - 29 = 210
    // at rank 3.
    ladder.random = engine::ScriptedRandom{0.99, 0.99, 0.99, 0.99, 0.99};
    const FightTicket ticket =
        RankLadder(ladder.rankup, ladder.cup.coords, ladder.random).ticket(c.playerLevel, enemies);
    // Halving rounds down: 3 becomes 1 and 1 becomes 0, while the coins are not halved.
    EXPECT_EQ(ticket.reward.gems, c.gems);
    EXPECT_EQ(ticket.reward.money, c.money);
    EXPECT_EQ(ticket.reward.key, c.key);
    EXPECT_EQ(ticket.challenge, "rankup");
    EXPECT_EQ(ticket.tournament, "africa");
    ASSERT_TRUE(ticket.enemy);
    EXPECT_EQ(ticket.enemy->id, "africa2-3");
    EXPECT_EQ(ticket.enemy->level, c.rank + 9);
    // An empty script proves that the ticket used exactly five draws; one more or less would shift
    // later results.
    EXPECT_EQ(ladder.random.remaining(), 0u);
  }
}

TEST(RankLadder, ResultsMoveTheStarsTheEnemyAndTheRankAndSaveOnce) {
  struct Case {
    const char* rule;
    const char* result;
    int stars; // as the battle left them
    LadderOutcome outcome;
    int starsAfter;
    std::string enemyAfter;
    int saves;
  };
  // A win draws among the continent's enemies of cups 1 to 3 but the one beaten: of those eleven, 0.6 picks the
  // seventh.
  const Case cases[] = {
      {"a won star brings a new enemy of the continent", "rankup_win", 1, LadderOutcome::StarWon, 1, "africa2-4", 1},
      {"a win from -1 stars makes 0 and still a new enemy", "rankup_win", 0, LadderOutcome::StarWon, 0, "africa2-4", 1},
      {"a lost star keeps the enemy", "rankup_lose", 1, LadderOutcome::StarLost, 1, "africa2-3", 1},
      {"a loss at no star shows as none", "rankup_lose", -1, LadderOutcome::None, 0, "africa2-3", 1},
      {"a mod fight's result is no ladder result", "mod_win", 2, LadderOutcome::None, 2, "africa2-3", 1},
      {"no result saves nothing", "", 2, LadderOutcome::None, 2, "africa2-3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Ladder ladder;
    ladder.rankup.stars = c.stars;
    // 0.6 * 11 = 6.6, so index 6 is picked. Results that are no win leave this number undrawn.
    ladder.random.push(0.6);
    EXPECT_EQ(ladder.settle(c.result), c.outcome);
    EXPECT_EQ(ladder.rankup.stars, c.starsAfter);
    EXPECT_EQ(ladder.rankup.enemyLookId, c.enemyAfter);
    EXPECT_EQ(ladder.rankup.rank, 1);
    EXPECT_EQ(ladder.saves, c.saves);
  }
}

TEST(RankLadder, TheThirdStarRaisesTheRankOnAnotherContinent) {
  struct Case {
    const char* rule;
    double positionDraw;
    std::string position;
    std::string enemy;
  };
  // The candidates: every other continent's dot and four cups, in the campaign's order (europe first); then the
  // enemy's fight (0.5 of five: the third), its cup (0.2 of four: the first) and the stat factor.
  const Case cases[] = {
      {"the first candidate is the first other continent's dot", 0, "europe", "europe1-3"},
      {"a cup of it is a position too", 1.5 / 25, "europe1", "europe1-3"},
      {"the last candidate", 24.5 / 25, "namerica4", "namerica1-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Ladder ladder;
    ladder.rankup.stars = 3;
    // There are 5 continents with 5 positions each, 25 in all: 24.5 / 25 scales back to 24.5 and
    // index 24. The half keeps the draw in the middle of its step, away from rounding at the edge.
    ladder.random = engine::ScriptedRandom{c.positionDraw, 0.5, 0.2, 0.4567};
    EXPECT_EQ(ladder.settle("rankup_win"), LadderOutcome::Risen);
    // The rank goes up to 2 and the stars back to 0. The stat factor is cut to three decimals, not
    // rounded: 0.4567 becomes 0.456.
    EXPECT_EQ(ladder.rankup, (RankupState{2, 0, c.position, c.enemy, 0.456}));
    EXPECT_EQ(ladder.saves, 1);
  }
}

TEST(RankLadder, ARiseNeverStaysOnTheContinentOfACupPosition) {
  Ladder ladder;
  ladder.rankup.stars = 3;
  // A cup's position must count as its continent: with all of europe left out, a draw of 0 lands
  // on africa, the next in order.
  ladder.rankup.position = "europe3";
  ladder.random = engine::ScriptedRandom{0, 0, 0, 0};
  ladder.settle("rankup_win");
  EXPECT_EQ(ladder.rankup.position, "africa");
  EXPECT_EQ(ladder.rankup.enemyLookId, "africa1-1");
}

} // namespace
