#include "TableFixture.h"
#include "creatures/Creature.h"

#include <gtest/gtest.h>

namespace {

nlohmann::json movies(const std::vector<AnimationEffect>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const AnimationEffect& movie : list)
    out.push_back({movie.eff, movie.target});
  return out;
}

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
  EXPECT_EQ(random.remaining(), 0u);
  const nlohmann::json expected = tableFixture("actions");
  ASSERT_EQ(creature.action_types.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(row(creature.action_types[k]), expected[k]) << creature.action_types[k].id;
    EXPECT_FALSE(creature.action_types[k].randoms.has_value()) << creature.action_types[k].id;
  }
}

} // namespace
