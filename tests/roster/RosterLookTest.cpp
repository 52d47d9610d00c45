/*
 * Checks which sprite frames roster records wear, part by part, against tables written out here.
 * The Part enumerators serve as indexes into record.look, so the first test, which pins the part
 * order by name, underpins the others. Later tests compare chosen rows, the rise along a
 * continent, the per-continent maxima and the accessory totals.
 */
#include "RosterTesting.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using Frames = std::array<int, 10>;
// Unscoped so that the values convert to array indexes; their order has to match the names array
// in the first test.
enum Part { leg1, arm1, tail, body, leg2, arm2, head, on_head, in_front_of_all, above_of_all };

// at() makes a look with fewer than ten parts throw instead of reading past its end; frame 0 is a
// real value, so a silent gap would pass for one.
Frames framesOf(const EnemyRecord& record) {
  Frames frames{};
  for (std::size_t i = 0; i < frames.size(); ++i)
    frames[i] = record.look.at(i).frame;
  return frames;
}

TEST(RosterLook, TenPartsInTheFixedOrderWithTheFarLimbsFilteredAndCopyingTheNearOnes) {
  const char* const names[] = {
      "leg1", "arm1", "tail", "body", "leg2", "arm2", "head", "on_head", "in_front_of_all", "above_of_all"};
  for (const EnemyRecord& record : roster().enemyCreaturesList) {
    SCOPED_TRACE(record.id);
    // An assertion that ends the test, since the loop below indexes ten parts unchecked.
    ASSERT_EQ(record.look.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(record.look[i].name, names[i]);
      EXPECT_EQ(record.look[i].filter, i == leg2 || i == arm2);
      EXPECT_GE(record.look[i].frame, 0);
    }
    EXPECT_EQ(record.look[leg2].frame, record.look[leg1].frame);
    EXPECT_EQ(record.look[arm2].frame, record.look[arm1].frame);
  }
}

TEST(RosterLook, TellingRowsWearTheirGivenFrames) {
  struct Case {
    const char* id;
    Frames frames;
  };
  // Empty braces mean ten zeros, so the opening fights must wear frame 0 on each part.
  const Case cases[] = {
      {"tutorial", {9, 10, 9, 8, 9, 10, 10, 0, 0, 0}},
      {"europe1-5", {1, 1, 1, 1, 1, 1, 1, 0, 0, 1}},
      {"europe4-5", {8, 9, 8, 7, 8, 9, 9, 1, 1, 0}},
      {"africa4-5", {10, 10, 10, 11, 10, 10, 12, 0, 0, 4}},
      {"asia4-5", {8, 8, 8, 10, 8, 8, 10, 2, 4, 2}},
      {"namerica4-5", {10, 9, 11, 9, 10, 9, 11, 0, 2, 0}},
      {"europe1-1", {}},
      {"africa1-1", {}},
      {"asia1-1", {}},
      {"samerica1-1", {}},
      {"ocean1-1", {}},
      {"namerica1-1", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(framesOf(row(c.id)), c.frames) << c.id;
}

// Equal neighbours pass, and cup borders count too: fight 1 of cup 2 is compared with fight 5 of
// cup 1. Accessories are left out because they do fall: above_of_all is 1 on europe1-5 and 0 on
// europe4-5.
TEST(RosterLook, BodyPartsNeverFallAlongAContinent) {
  for (const char* continent : continents) {
    const std::vector<const EnemyRecord*> rows = continentRows(continent);
    for (std::size_t i = 1; i < rows.size(); ++i)
      for (Part part : {leg1, arm1, tail, body, head})
        EXPECT_GE(rows[i]->look[part].frame, rows[i - 1]->look[part].frame) << rows[i]->id << " part " << part;
  }
}

TEST(RosterLook, HighestFramePerContinentIsWhatItsLibraryOffers) {
  struct Case {
    const char* continent;
    Frames highest; // the far limbs repeat the near ones
  };
  const Case cases[] = {
      {"europe", {8, 9, 8, 7, 8, 9, 9, 1, 1, 2}},  {"africa", {10, 10, 10, 11, 10, 10, 12, 0, 2, 4}},
      {"asia", {8, 8, 8, 10, 8, 8, 10, 2, 4, 2}},  {"samerica", {9, 9, 10, 11, 9, 9, 13, 0, 4, 1}},
      {"ocean", {9, 9, 8, 10, 9, 9, 10, 1, 1, 2}}, {"namerica", {10, 9, 11, 9, 10, 9, 11, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    Frames highest{};
    for (const EnemyRecord* record : continentRows(c.continent))
      for (std::size_t i = 0; i < highest.size(); ++i)
        highest[i] = std::max(highest[i], record->look[i].frame);
    EXPECT_EQ(highest, c.highest) << c.continent;
  }
}

TEST(RosterLook, AccessoriesAreWornOnFewRowsAndAboveOfAllMostlyByFinals) {
  int onHead = 0, inFront = 0, above = 0, aboveFinals = 0;
  for (const EnemyRecord& record : roster().enemyCreaturesList) {
    onHead += record.look[on_head].frame != 0;
    inFront += record.look[in_front_of_all].frame != 0;
    above += record.look[above_of_all].frame != 0;
    // The comparison adds 0 or 1. goesFirst stands for a final here, which leaves 16 - 12 = 4 rows
    // with the accessory that do not move first.
    aboveFinals += record.look[above_of_all].frame != 0 && record.goesFirst;
  }
  EXPECT_EQ(onHead, 8);
  EXPECT_EQ(inFront, 22);
  EXPECT_EQ(above, 16);
  EXPECT_EQ(aboveFinals, 12);
}

} // namespace
