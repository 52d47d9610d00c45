/*
 * Checks what the roster's enemies may do in a fight: their move lists, the moves scripted for a
 * turn or a health level, and the action ids behind both. Each continent has a function that
 * builds the expected move list for a cup and fight, and the first test compares these with the
 * rows regardless of order. Scripted moves are compared in order for chosen rows and by range for
 * the rest. The last test gathers the ids from all of these and looks each one up through a
 * Creature.
 */
#include "RosterTesting.h"
#include "model/creatures/Creature.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using Ids = std::vector<std::string>;

// The two sets of three strikes differ in their ids alone. Europe's lists use the basic set,
// africa's use both, asia drops the basic set in cup 4, and the later continents use the second
// set only.
const Ids basicStrikes = {"ai_basic_head", "ai_basic_arm", "ai_basic_leg"};
const Ids strikes = {"ai_head_1", "ai_arm_1", "ai_leg_1"};

// A move list by its make-up: the order of its entries carries no meaning, so lists compare sorted.
struct MakeUp {
  // Being the only field, it lets a row's list be wrapped as MakeUp{record.logic.moves} and sorted
  // by the same code as the expected one.
  Ids ids;
  // Appends the whole list the given number of times, so add(basicStrikes, 2) adds six entries.
  // Repeats are kept on purpose: how often a move stands in the list is part of what is compared.
  MakeUp& add(const Ids& more, int times = 1) {
    for (int i = 0; i < times; ++i)
      ids.insert(ids.end(), more.begin(), more.end());
    return *this;
  }
  // Swaps the first match only and leaves the length as it was. The id must already be in the
  // list, since the result of find() is written to without a check; both callers add it
  // beforehand.
  MakeUp& replaceOne(const std::string& from, const std::string& to) {
    *std::find(ids.begin(), ids.end(), from) = to;
    return *this;
  }
  Ids sorted() const {
    // Sorts a copy, so the make-up itself keeps its order. Duplicates survive, so two lists are
    // equal only when each id occurs equally often in both.
    Ids result = ids;
    std::sort(result.begin(), result.end());
    return result;
  }
};

// Cup 1 has six basic strikes and up to two extras, which gives 6 to 8 moves. Cup 2 adds five to
// the six, and cups 3 and 4 add eight to a single set of three, so both come to 11.
MakeUp europe(int cup, int fight) {
  MakeUp m;
  if (cup == 1) {
    m.add(basicStrikes, 2);
    // Indexed by fight - 1: the first fight has no extras, the fourth takes "basic_heal" and
    // "lvl2_buffevasion" and reaches 8 moves.
    const Ids extra[] = {{},
                         {"basic_defbuff"},
                         {"ai_poison_1"},
                         {"basic_heal", "lvl2_buffevasion"},
                         {"ai_poison_1", "ai_basic_armstun"}};
    return m.add(extra[fight - 1]);
  }
  if (cup == 2)
    return m.add(basicStrikes, 2)
        .add({"ai_poison_1", "ai_lvl1_buffspike", "lvl1_buffdef", "lvl1_head_strong", "lvl1_arm_strong"});
  // Cups 3 and 4 share this list; only the final of cup 4 has the second poison in place of the
  // first.
  return m.add(basicStrikes)
      .add({"basic_teethheal", "ai_basic_armstun", "basic_attbuff",
            cup == 4 && fight == 5 ? "ai_poison_2" : "ai_poison_1", "ai_lvl1_buffspike", "lvl1_head_strong",
            "lvl1_arm_strong", "lvl2_leg_hitx2"});
}

// The common part is 3 + 3 + 9 = 15 moves, and the steps after it only add. Cup 4 brings 4 more
// for 19; its fights 3 and 4 add 2 for 21, and its final adds 1 + 3 instead for 23.
MakeUp africa(int cup, int fight) {
  // The "ai_" form of the spike buff lasts through cup 1 and the first fight of cup 2; from
  // africa2-2 on, the plain "lvl1_buffspike" takes its place.
  const bool earlySpike = cup == 1 || (cup == 2 && fight == 1);
  MakeUp m;
  m.add(basicStrikes)
      .add(strikes)
      .add({"basic_teethheal", "ai_teethheal_1", "ai_basic_armstun", "lvl2_buffatt", "ai_poison_2",
            earlySpike ? "ai_lvl1_buffspike" : "lvl1_buffspike", "lvl1_head_strong", "lvl1_arm_strong",
            "lvl2_leg_hitx2"});
  // These two extra strikes lift the first three fights of cup 1 to 17 moves, so the list gets
  // shorter, to 15, at fight 4.
  if (cup == 1 && fight <= 3)
    m.add({"ai_basic_arm", "ai_basic_leg"});
  if (cup == 4)
    m.add({"basic_teethheal"}).add({"ai_teethheal_1"}, 3);
  if (cup == 4 && (fight == 3 || fight == 4))
    m.add({"ai_poison_3"}, 2);
  if (cup == 4 && fight == 5)
    m.add({"ai_poison_3"}).add({"lvl3_buffdefstun"}, 3);
  return m;
}

// All cups share 3 + 9 = 12 moves. Cups 1 and 2 add 3 + 2 + 2 for 19, cup 3 adds three evasion
// buffs to that for 22, and cup 4 takes its own 8 for 20.
MakeUp asia(int cup, int fight) {
  MakeUp m;
  m.add(strikes).add({"ai_armstun_1", "ai_teethheal_1", "ai_lvl2_leg_hitx2poison", "ai_lvl2_buffspike", "lvl2_heal",
                      "ai_basic_armstun", "ai_poison_3", "lvl2_buffdef", "lvl2_buffatt"});
  if (cup <= 3) {
    m.add(basicStrikes).add({"ai_poison_2", "lvl1_buffdef"});
    // In cup 1 this makes three "lvl2_buffdef" in all, as the common part already holds one; cups
    // 2 and 3 have two and a "basic_attbuff".
    m.add(cup == 1 ? Ids{"lvl2_buffdef", "lvl2_buffdef"} : Ids{"lvl2_buffdef", "basic_attbuff"});
    if (cup == 3)
      m.add({"ai_lvl2_buffevasion"}, 3);
    return m;
  }
  m.add({"ai_lvl2_buffcritstun"}).add(strikes).add({"ai_armstun_1", "ai_teethheal_1"}).add({"ai_lvl2_buffcrit"}, 2);
  // The last two fights turn one of the two crit buffs into a second "ai_lvl2_buffcritstun", so
  // the length stays 20.
  if (fight >= 4)
    m.replaceOne("ai_lvl2_buffcrit", "ai_lvl2_buffcritstun");
  return m;
}

// The fight makes no difference here, but the parameter stays so that the function fits the
// pointer type in the test's table. To the common 9 moves cup 1 adds 6 + 3 + 1 for 19 and the
// other cups 12 + 4 for 25; cups 3 and 4 then get two more each for 27.
MakeUp samerica(int cup, int) {
  MakeUp m;
  m.add({"ai_lvl2_buffcritstun", "ai_armstun_1", "ai_lvl2_leg_hitx2poison", "ai_lvl2_buffspike", "lvl2_heal",
         "ai_poison_3", "lvl2_buffdef", "lvl2_buffatt", "lvl3_arm_hitstun"});
  if (cup == 1)
    return m.add(strikes, 2).add({"ai_teethheal_1"}, 3).add({"lvl3_leg_hitstun"});
  m.add(strikes, 4).add({"ai_teethheal_1"}, 4);
  if (cup == 3)
    m.add({"ai_lvl3_buffevasionstun", "lvl3_buffevasionstun"});
  if (cup == 4)
    m.add({"lvl3_buffevasionstun", "lvl3_leg_hitstun"});
  return m;
}

// The common part is 4 + 3 + 2 = 9 moves. Cup 1 adds five for 14, and cups 3 and 4 add 6 + 2 for
// 17. Cup 2 varies by fight: 15 as a rule, 16 in the second and 13 in the final.
MakeUp ocean(int cup, int fight) {
  MakeUp m;
  m.add({"lvl4_arm_hitheal", "lvl3_arm_hitpoison", "lvl3_leg_hitbuffatt", "lvl3_arm_hitstun"})
      .add(strikes)
      .add({"ai_armstun_1", "ai_teethheal_1"});
  if (cup == 1)
    return m.add({"buffbers2", "lvl2_buffdef", "lvl2_buffatt", "ai_poison_4", "ai_lvl2_buffcritstun"});
  // This has to come before the general case for cup 2, which would otherwise catch the final and
  // give it a second set of strikes and no "buffbers".
  if (cup == 2 && fight == 5)
    return m.add({"buffbers", "lvl2_buffatt", "ai_poison_4", "ai_lvl2_buffcritstun"});
  if (cup == 2) {
    m.add(strikes).add({"lvl2_buffatt", "ai_poison_4", "ai_lvl2_buffcritstun"});
    // The second fight trades its attack buff for an evasion one and gains "buffbers2", so it has
    // 16 moves against the 15 of fights 1, 3 and 4.
    if (fight == 2)
      m.replaceOne("lvl2_buffatt", "lvl3_buffevasionstun").add({"buffbers2"});
    return m;
  }
  return m.add(strikes, 2).add({"ai_armstun_1", "ai_teethheal_1"});
}

// The fight is ignored, as in samerica(). The common part is 6 + 3 + 7 = 16 moves, and cup 4 adds
// two buffs for 18.
MakeUp namerica(int cup, int) {
  MakeUp m;
  m.add(strikes, 2)
      .add({"ai_teethheal_1"}, 3)
      .add({"ai_armstun_1", "ai_lvl2_leg_hitx2poison", "buffbers2", "ai_poison_7", "lvl3_arm_hitstun",
            "lvl3_leg_hitstun", "lvl2_buffdef"});
  if (cup == 4)
    m.add({"ai_lvl3_buffevasionstun", "ai_lvl2_buffcritstun"});
  return m;
}

TEST(RosterLogic, MoveListsFollowTheContinentsMakeUp) {
  struct Case {
    const char* continent;
    MakeUp (*makeUp)(int cup, int fight);
    int lengths[4][5]; // as the make-up states them, cup by cup
  };
  // The lengths are written out by hand instead of taken from the functions. A slip in a function
  // then shows up against the row, and the same slip made in both a row and its function still
  // fails on the length.
  const Case cases[] = {
      {"europe", europe, {{6, 7, 7, 8, 8}, {11, 11, 11, 11, 11}, {11, 11, 11, 11, 11}, {11, 11, 11, 11, 11}}},
      {"africa", africa, {{17, 17, 17, 15, 15}, {15, 15, 15, 15, 15}, {15, 15, 15, 15, 15}, {19, 19, 21, 21, 23}}},
      {"asia", asia, {{19, 19, 19, 19, 19}, {19, 19, 19, 19, 19}, {22, 22, 22, 22, 22}, {20, 20, 20, 20, 20}}},
      {"samerica", samerica, {{19, 19, 19, 19, 19}, {25, 25, 25, 25, 25}, {27, 27, 27, 27, 27}, {27, 27, 27, 27, 27}}},
      {"ocean", ocean, {{14, 14, 14, 14, 14}, {15, 16, 15, 15, 13}, {17, 17, 17, 17, 17}, {17, 17, 17, 17, 17}}},
      {"namerica", namerica, {{16, 16, 16, 16, 16}, {16, 16, 16, 16, 16}, {16, 16, 16, 16, 16}, {18, 18, 18, 18, 18}}},
  };
  for (const Case& c : cases)
    for (int cup = 1; cup <= 4; ++cup)
      for (int fight = 1; fight <= 5; ++fight) {
        const EnemyRecord& record = row(fightId(c.continent, cup, fight));
        SCOPED_TRACE(record.id);
        EXPECT_EQ(record.logic.moves.size(), std::size_t(c.lengths[cup - 1][fight - 1]));
        EXPECT_EQ(MakeUp{record.logic.moves}.sorted(), c.makeUp(cup, fight).sorted());
      }
  // The tutorial belongs to no continent, so it is checked apart: each basic strike twice, six
  // moves in all.
  EXPECT_EQ(MakeUp{row("tutorial").logic.moves}.sorted(), MakeUp{}.add(basicStrikes, 2).sorted());
}

// Builds a move tied to one turn and leaves the divisor empty; every() below does the reverse. The
// range test relies on exactly one of the two being set.
ExactTurnMove turn(int n, const char* action) {
  return {action, n, {}};
}
ExactTurnMove every(int n, const char* action) {
  return {action, {}, n};
}

// Unlike the move lists, these vectors are compared entry by entry in the order given. That order
// is not by turn or percent: europe3-4 has its turn 3 move before its turn 1 move, and ocean1-3
// has 20 percent before 10. Sorting the roster's lists would break this test.
TEST(RosterLogic, ExactTurnAndHealthMovesOfTellingRowsInListOrder) {
  struct Case {
    const char* id;
    std::vector<ExactTurnMove> exact;
    std::vector<HealthRelatedMove> health;
  };
  // A health entry reads percent, action, activated. Empty braces are checks too: ocean3-1 and
  // ocean4-5 must have no scripted moves at all.
  const Case cases[] = {
      {"tutorial", {}, {}},
      {"europe1-1", {every(5, "ai_basic_armstun")}, {{30, "basic_heal", false}}},
      {"europe1-5",
       {turn(1, "ai_poison_1"), turn(3, "lvl2_leg_hitx2"), every(6, "ai_basic_armstun"), every(8, "lvl2_leg_hitx2")},
       {{30, "basic_heal", false}, {50, "basic_healbuff", false}}},
      {"europe2-5",
       {turn(1, "ai_lvl1_buffspike"), turn(2, "ai_poison_1"), every(5, "ai_basic_armstun")},
       {{10, "basic_heal", false}, {30, "basic_heal", false}, {50, "basic_healbuff", false}}},
      {"europe3-4",
       {turn(3, "ai_poison_2"), turn(1, "ai_lvl1_buffspike"), every(3, "lvl1_head_strong")},
       {{30, "basic_heal", false}, {50, "basic_healbuff", false}}},
      {"europe3-5",
       {turn(2, "ai_poison_2"), turn(1, "ai_lvl1_buffspike"), every(5, "ai_basic_armstun"),
        every(4, "lvl1_head_strong")},
       {{40, "lvl3_heal", false}, {50, "basic_healbuff", false}}},
      {"europe4-4",
       {turn(1, "ai_poison_2"), every(6, "ai_lvl1_buffspike"), every(5, "ai_basic_armstun")},
       {{30, "lvl3_heal", false}, {50, "basic_healbuff", false}}},
      {"africa1-4",
       {turn(1, "ai_poison_2"), every(6, "ai_armstun_1")},
       {{30, "lvl1_heal", false}, {50, "lvl1_buffheal", false}}},
      {"africa2-4",
       {turn(1, "basic_attbuff"), every(5, "ai_armstun_1")},
       {{30, "lvl2_heal", false}, {50, "lvl2_buffhealheal", false}}},
      {"africa4-1",
       {turn(1, "lvl3_buffdefstun"), every(5, "ai_armstun_1")},
       {{30, "lvl2_heal", false}, {35, "lvl2_buffhealheal", false}}},
      {"africa4-2",
       {turn(1, "lvl3_buffdefstun"), every(5, "ai_armstun_1")},
       {{30, "lvl2_heal", false}, {40, "lvl2_buffhealheal", false}}},
      {"africa4-4",
       {turn(1, "ai_poison_3"), turn(2, "lvl3_buffdefstun"), every(5, "ai_teethheal_1")},
       {{30, "lvl2_heal", false}, {50, "lvl2_buffhealheal", false}}},
      {"asia1-1", {}, {{35, "lvl2_buffhealheal", false}}},
      {"asia4-2", {}, {{35, "lvl3_buffhealheal", false}}},
      {"asia4-3", {turn(1, "ai_lvl2_buffcritstun")}, {{35, "lvl3_buffhealheal", false}}},
      {"samerica1-5", {turn(1, "lvl3_leg_hitstun"), every(6, "lvl3_arm_hitstun")}, {{15, "lvl3_buffhealheal", false}}},
      {"samerica2-2", {every(6, "lvl3_arm_hitpoison")}, {{25, "lvl3_buffhealheal", false}}},
      {"samerica4-4", {turn(1, "buffbers"), every(8, "buffbers2")}, {{10, "lvl3_buffhealheal", false}}},
      {"ocean1-3", {}, {{20, "lvl4_arm_hitheal", false}, {10, "lvl3_buffhealheal", false}}},
      {"ocean2-4", {turn(1, "ai_poison_6")}, {{10, "lvl3_buffhealheal", false}}},
      {"ocean3-1", {}, {}},
      {"ocean4-5", {}, {}},
      {"namerica1-2",
       {turn(1, "buffultattskorpion"), every(6, "lvl4_head_hitcritbuff")},
       {{15, "lvl3_buffhealheal", false}}},
      {"namerica3-3",
       {turn(1, "lvl3_arm_hitstun"), every(5, "ai_poison_6")},
       {{50, "ult_dog_head", false}, {15, "ultpoisonhealjelly", false}}},
      {"namerica4-1", {every(5, "ai_poison_7")}, {{50, "ult_dog_head", false}, {15, "lvl3_buffhealheal", false}}},
      {"namerica4-5",
       {turn(1, "ultpoisonsnakes"), every(5, "ai_lvl3_buffevasionstun")},
       {{50, "ult_dog_head", false}, {15, "ultpoisonhealjelly", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(row(c.id).logic.exactTurnMoves, c.exact);
    EXPECT_EQ(row(c.id).logic.healthRelatedMoves, c.health);
  }
}

TEST(RosterLogic, ScriptedMovesStayWithinTheRosterRanges) {
  for (const EnemyRecord& record : roster().enemyCreaturesList) {
    SCOPED_TRACE(record.id);
    const EnemyLogic& logic = record.logic;
    // The limits are the smallest and largest lengths in the table of the first test: 6 for
    // europe1-1 and the tutorial, 27 for the late samerica cups.
    EXPECT_TRUE(logic.moves.size() >= 6 && logic.moves.size() <= 27);
    EXPECT_LE(logic.exactTurnMoves.size(), 4u);
    EXPECT_LE(logic.healthRelatedMoves.size(), 3u);
    for (const ExactTurnMove& move : logic.exactTurnMoves) {
      // Unequal has_value() results mean that exactly one is set: a move with both a turn and a
      // divisor fails, and so does one with neither. The two checks after it test for emptiness
      // first, so an unset optional is not read.
      EXPECT_NE(move.turn.has_value(), move.divisibleBy.has_value());
      EXPECT_TRUE(!move.turn || (*move.turn >= 1 && *move.turn <= 3));
      EXPECT_TRUE(!move.divisibleBy || (*move.divisibleBy >= 3 && *move.divisibleBy <= 8));
    }
    for (const HealthRelatedMove& move : logic.healthRelatedMoves) {
      EXPECT_TRUE(move.percent >= 10 && move.percent <= 50);
      // The roster must hold each health move as not yet activated, so a row that already carries
      // the flag fails.
      EXPECT_FALSE(move.activated);
    }
  }
}

TEST(RosterLogic, EveryActionIdIsOneOfTheRostersAndResolvesInTheActionTable) {
  // Lists the ids of move lists and scripted moves alike. Some, such as "ai_poison_6", appear in
  // no make-up function because they occur only as scripted moves.
  const std::set<std::string> rosterActions = {"ai_arm_1",
                                               "ai_armstun_1",
                                               "ai_basic_arm",
                                               "ai_basic_armstun",
                                               "ai_basic_head",
                                               "ai_basic_leg",
                                               "ai_head_1",
                                               "ai_leg_1",
                                               "ai_lvl1_buffspike",
                                               "ai_lvl2_buffcrit",
                                               "ai_lvl2_buffcritstun",
                                               "ai_lvl2_buffevasion",
                                               "ai_lvl2_buffspike",
                                               "ai_lvl2_leg_hitx2poison",
                                               "ai_lvl3_buffevasionstun",
                                               "ai_poison_1",
                                               "ai_poison_2",
                                               "ai_poison_3",
                                               "ai_poison_4",
                                               "ai_poison_6",
                                               "ai_poison_7",
                                               "ai_teethheal_1",
                                               "basic_attbuff",
                                               "basic_defbuff",
                                               "basic_heal",
                                               "basic_healbuff",
                                               "basic_teethheal",
                                               "buffbers",
                                               "buffbers2",
                                               "buffultattskorpion",
                                               "buffultheallight",
                                               "lvl1_arm_strong",
                                               "lvl1_buffdef",
                                               "lvl1_buffheal",
                                               "lvl1_buffspike",
                                               "lvl1_head_strong",
                                               "lvl1_heal",
                                               "lvl2_buffatt",
                                               "lvl2_buffdef",
                                               "lvl2_buffevasion",
                                               "lvl2_buffhealheal",
                                               "lvl2_heal",
                                               "lvl2_leg_hitx2",
                                               "lvl3_arm_hitpoison",
                                               "lvl3_arm_hitstun",
                                               "lvl3_buffdefstun",
                                               "lvl3_buffevasionstun",
                                               "lvl3_buffhealheal",
                                               "lvl3_heal",
                                               "lvl3_leg_hitbuffatt",
                                               "lvl3_leg_hitstun",
                                               "lvl4_arm_hitheal",
                                               "lvl4_buffatt",
                                               "lvl4_head_hitcritbuff",
                                               "ult_dog_head",
                                               "ultpoisonhealjelly",
                                               "ultpoisonsnakes"};
  // A set drops repeats, so an id entered twice above would leave the count short and stop the
  // test here.
  ASSERT_EQ(rosterActions.size(), 57u);

  std::set<std::string> used;
  for (const EnemyRecord& record : roster().enemyCreaturesList) {
    used.insert(record.logic.moves.begin(), record.logic.moves.end());
    for (const ExactTurnMove& move : record.logic.exactTurnMoves)
      used.insert(move.action);
    for (const HealthRelatedMove& move : record.logic.healthRelatedMoves)
      used.insert(move.action);
  }
  // Equality works in both directions: an id in a row but not in the list fails, and so does a
  // listed id that no row uses. Giving a row a new action, or removing the last use of one, means
  // changing the list and the count of 57.
  EXPECT_EQ(used, rosterActions);

  engine::Random random(7);
  Creature creature(random);
  // Comparing ids alone would let a misspelling pass if it stood in both the roster and the list;
  // the lookup catches it when the action table has no such id.
  for (const std::string& id : rosterActions)
    EXPECT_NE(creature.returnActionById(id), nullptr) << id;
  // The generated enemies' health moves too.
  EXPECT_NE(creature.returnActionById("lvl3_buffhealheal"), nullptr);
  // This id and the one before it are also in the list above; naming them here keeps them checked
  // even if the roster stops using them.
  EXPECT_NE(creature.returnActionById("ai_teethheal_1"), nullptr);
}

} // namespace
