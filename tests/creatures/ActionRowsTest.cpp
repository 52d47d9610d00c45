/*
 * Compares the action table with a stored JSON fixture and pins down how its rows are parsed. The
 * helpers flatten each record into nested arrays, so that a whole action is compared with one
 * equality. Scripted draws stand in for the random ones, because some buff powers are drawn when a
 * creature is built and would otherwise differ from run to run. The last test feeds broken rows to
 * the parser and checks the exact message of each.
 */
#include "TableFixture.h"
#include "model/creatures/ActionTable.h"
#include "model/creatures/Creature.h"

#include <gtest/gtest.h>

namespace {

// Gives one [eff, target] pair per movie. Starting from an explicit array makes an empty list come
// out as [] and not as null, which would compare unequal.
nlohmann::json movies(const std::vector<AnimationEffect>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const AnimationEffect& movie : list)
    out.push_back({movie.eff, movie.target});
  return out;
}

// The values are told apart by position alone, so their order has to match the fixture's. An
// absent `hitNumber` becomes null and keeps its place.
nlohmann::json row(const ActionType& action) {
  nlohmann::json effects = nlohmann::json::array();
  for (const ActionEffect& effect : action.effects)
    effects.push_back({effect.type, effect.power, movies(effect.animation_effects)});
  nlohmann::json buffs = nlohmann::json::array();
  for (const ActionBuff& buff : action.buffs)
    buffs.push_back({buff.bufftype, buff.type, buff.power, buff.time, movies(buff.animation_effects)});
  return {action.id,
          action.type,
          action.animation,
          action.particle_effects,
          movies(action.animation_effects),
          action.damage,
          action.hitNumber ? nlohmann::json(*action.hitNumber) : nlohmann::json(),
          effects,
          buffs};
}

// The four poison powers take the draws in table order: 0.1, 0.4, 0.7 and 0.95.
TEST(ActionRows, AreTheRecordsTheTableHasAlwaysGiven) {
  engine::ScriptedRandom random{0.1, 0.4, 0.7, 0.95};
  Creature creature(random);
  // The constructor has used up all four draws, so no power is left to be drawn at a later lookup.
  EXPECT_EQ(random.remaining(), 0u);
  const nlohmann::json expected = tableFixture("actions");
  ASSERT_EQ(creature.action_types.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(row(creature.action_types[k]), expected[k]) << creature.action_types[k].id;
    EXPECT_FALSE(creature.action_types[k].randoms.has_value()) << creature.action_types[k].id;
  }
}

TEST(ActionRows, AreParsedOnceAndKeepTheirPowerRanges) {
  const std::vector<ActionTableRow>& table = actionTable();
  EXPECT_EQ(&actionTable(), &table);
  ASSERT_EQ(table.size(), 112u);
  std::vector<std::string> ranged;
  for (const ActionTableRow& row : table)
    if (!row.ranges.empty())
      ranged.push_back(row.record.id);
  // The order matters as well as the names: it is the order in which a creature's constructor
  // takes its draws.
  EXPECT_EQ(ranged, (std::vector<std::string>{"lvl2_leg_hitx2poison", "lvl4_arm_hitx2poison", "ult_dog_arm",
                                              "ai_lvl2_leg_hitx2poison"}));
  const ActionTableRow& poison = table[13];
  // Guards the fixed index above: if rows are added or moved, the test stops here and does not
  // check another row's range.
  ASSERT_EQ(poison.record.id, "lvl2_leg_hitx2poison");
  ASSERT_EQ(poison.ranges.size(), 1u);
  EXPECT_EQ(poison.ranges[0].buff, 0u);
  EXPECT_EQ(poison.ranges[0].low, 10);
  EXPECT_EQ(poison.ranges[0].high, 14);
  engine::ScriptedRandom top{0.999};
  // A draw just below 1 gives 14, so the upper bound belongs to the range.
  EXPECT_EQ(poison.ranges[0].draw(top), 14);
}

TEST(ActionRows, ARowThatDoesNotParseNamesItself) {
  struct Case {
    ActionRow row;
    const char* error;
  };
  // Each message starts with the row's id and quotes the smallest piece that failed where it can:
  // "10..x" is reported as 'x', since the low end parses. In `bad_buff` the time lacks its
  // parentheses, and in `bad_ticks` the bracket is never closed.
  const Case cases[] = {
      {{"bad_anim", "attack", "tail", 1, 0, "", "", "teeth_03 T", ""}, "action bad_anim: bad animation"},
      {{"bad_number", "attack", "hand", 1, 0, "heal 1.2.3", "", "", ""}, "action bad_number: bad number '1.2.3'"},
      {{"bad_effect", "heal", "defense", 0, 0, "cure 1", "", "", ""}, "action bad_effect: bad effect 'cure 1'"},
      {{"bad_side", "attack", "leg", 1, 0, "", "", "leg_02 X", ""}, "action bad_side: bad movie side 'X'"},
      {{"bad_movie", "attack", "leg", 1, 0, "", "", "leg_02", ""}, "action bad_movie: bad movie 'leg_02'"},
      {{"bad_buff", "special", "defense", 0, 0, "", "buff def 0.4 3", "", ""},
       "action bad_buff: bad buff 'buff def 0.4 3'"},
      {{"bad_kind", "special", "defense", 0, 0, "", "buff speed 1 (2)", "", ""},
       "action bad_kind: bad buff kind 'buff speed'"},
      {{"bad_range", "special", "defense", 0, 0, "", "debuff damage 10..x (2)", "", ""},
       "action bad_range: bad number 'x'"},
      {{"bad_ticks", "special", "defense", 0, 0, "", "buff heal 1 (3) [tick: heal_04 H", "", ""},
       "action bad_ticks: bad tick movies"},
  };
  for (const Case& c : cases) {
    try {
      parseActionRow(c.row);
      ADD_FAILURE() << c.row.id << " parsed";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

} // namespace
