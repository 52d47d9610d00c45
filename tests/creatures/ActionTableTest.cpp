/*
 * Checks the rules that the action records follow and how each creature holds them. Building a
 * creature fills its own `action_types` from the shared parsed table and draws the powers of the
 * rows that have a range. `returnActionById` then hands out pointers into that creature's records,
 * so a write shows up in its later lookups but not in another creature or in the table. The tests
 * cover single rows, rules that run over the whole table, the drawn poison powers, and the links
 * from genes and skills to their actions.
 */
#include "model/creatures/ActionTable.h"

#include "CreatureTesting.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <span>
#include <string>

namespace {

TEST(ActionTable, HoldsOneHundredTwelveUniqueIds) {
  engine::Random random;
  Creature creature(random);
  std::set<std::string> ids;
  for (const ActionType& action : creature.action_types)
    ids.insert(action.id);
  EXPECT_EQ(creature.action_types.size(), 112u);
  // The set drops repeated ids, so it reaches the size of the list only if no two actions share
  // one.
  EXPECT_EQ(ids.size(), 112u);
}

TEST(ActionTable, LookupReturnsTheObjectsOwnRecord) {
  engine::Random random;
  Creature player(random);
  Creature opponent(random);
  ActionType* first = player.returnActionById("basic_head");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(player.returnActionById("basic_head"), first);
  EXPECT_NE(opponent.returnActionById("basic_head"), first);
  // Equal content at different addresses: each creature has a copy of the record.
  EXPECT_EQ(*opponent.returnActionById("basic_head"), *first);
  // Written through the player's pointer: a fresh lookup on the player sees it, while the
  // opponent's record stays unset.
  first->randoms = ActionRandoms{{0.1}, {0.2}, {0.3}};
  EXPECT_TRUE(player.returnActionById("basic_head")->randoms.has_value());
  EXPECT_FALSE(opponent.returnActionById("basic_head")->randoms.has_value());
  // A lookup needs the exact id, so a capital letter or a trailing space misses. "basic_teeth" is
  // the id of a skill, whose action is "basic_head".
  for (const char* id : {"", "Basic_head", "basic_teeth", "lvl3_healstun "}) {
    EXPECT_EQ(player.returnActionById(id), nullptr) << id;
  }
}

TEST(ActionTable, RowsHoldTheirRecords) {
  engine::Random random;
  Creature creature(random);
  const ActionType& bite = *creature.returnActionById("basic_head");
  EXPECT_EQ(bite.type, "attack");
  EXPECT_EQ(bite.animation, "attack_teeth");
  EXPECT_EQ(bite.damage, 0.25);
  EXPECT_EQ(bite.hitNumber, 2);
  EXPECT_EQ(bite.animation_effects, (std::vector<AnimationEffect>{{"efx_teeth_03", "enemy"}}));
  EXPECT_TRUE(bite.particle_effects.empty());
  // The "ai_" row is a record of its own with other values: no `hitNumber`, and damage 1 where
  // "basic_head" has 0.25.
  EXPECT_EQ(creature.returnActionById("ai_basic_head")->hitNumber, std::nullopt);
  EXPECT_EQ(creature.returnActionById("ai_basic_head")->damage, 1);

  const ActionType& drain = *creature.returnActionById("basic_teethheal");
  EXPECT_EQ(drain.animation_effects,
            (std::vector<AnimationEffect>{{"efx_bloody_08", "enemy"}, {"efx_heal_04", "self"}}));
  EXPECT_EQ(drain.particle_effects, (std::vector<std::string>{"hit_inside"}));
  EXPECT_EQ(drain.effects, (std::vector<ActionEffect>{{"heal", 0.5, {{"efx_heal_04", "self"}}}}));

  const ActionType& fullHeal = *creature.returnActionById("special_heal_100");
  EXPECT_EQ(fullHeal.particle_effects, (std::vector<std::string>{"magic_burst", "hit_inside"}));
  EXPECT_EQ(fullHeal.effects, (std::vector<ActionEffect>{{"healpercentage", 1, {{"efx_15_heal_cool", "self"}}}}));

  const ActionType& spikes = *creature.returnActionById("buffultspikepoison");
  // Vectors compare element by element, so the order of the buffs is checked too: the spike buff
  // comes before the poison.
  EXPECT_EQ(spikes.buffs, (std::vector<ActionBuff>{{"buff", "spike", 1.75, 2, {{"efx_14_reflect_cool", "enemy"}}},
                                                   {"debuff", "damage", 100, 2, {{"efx_asid_06", "enemy"}}}}));
  EXPECT_EQ(creature.returnActionById("buffulthealbats")->buffs.front().animation_effects,
            (std::vector<AnimationEffect>{{"efx_20_buff_heal_bat", "self"}, {"efx_heal_04", "enemy"}}));
  EXPECT_EQ(creature.returnActionById("lvl3_healstun")->effects,
            (std::vector<ActionEffect>{{"heal", 1.5, {{"efx_15_heal_cool", "self"}}}, {"stun", 0, {}}}));
  for (int n = 1; n <= 8; ++n) {
    const ActionType& poison = *creature.returnActionById("ai_poison_" + std::to_string(n));
    ASSERT_EQ(poison.buffs.size(), 1u);
    // The powers climb in steps of ten, one short of the round number: 9 for "ai_poison_1", 19 for
    // the next, up to 79 for "ai_poison_8".
    EXPECT_EQ(poison.buffs[0].power, 10 * n - 1);
    EXPECT_EQ(poison.buffs[0].time, 3);
  }
}

TEST(ActionTable, KindsMatchTheirAnimations) {
  engine::Random random;
  Creature creature(random);
  const std::set<std::string> attacks = {"attack_teeth", "attack_hand", "attack_leg"};
  const std::set<std::string> bursts = {"hit_smoke", "magic_burst", "hit_inside", "hit_megasun"};
  for (const ActionType& action : creature.action_types) {
    if (action.type == "attack") {
      EXPECT_GT(action.damage, 0) << action.id;
      EXPECT_TRUE(attacks.contains(action.animation)) << action.id;
    } else {
      EXPECT_TRUE(action.type == "special" || action.type == "heal") << action.id;
      EXPECT_EQ(action.damage, 0) << action.id;
      EXPECT_EQ(action.animation, "defense") << action.id;
    }
    // `hitNumber` is optional; the range from 2 to 4 applies only where a row sets it.
    if (action.hitNumber) {
      EXPECT_TRUE(*action.hitNumber >= 2 && *action.hitNumber <= 4) << action.id;
    }
    for (const std::string& burst : action.particle_effects) {
      EXPECT_TRUE(bursts.contains(burst)) << action.id;
    }
  }
}

// The heal of an attack and the basic heal show the plain movie; every other heal the cool one. Stuns show none.
TEST(ActionTable, EveryEffectFollowsTheHealMovieRule) {
  engine::Random random;
  Creature creature(random);
  int heals = 0;
  for (const ActionType& action : creature.action_types) {
    for (const ActionEffect& effect : action.effects) {
      // Stuns are handled first because they carry no movie and would fail the heal rule below.
      if (effect.type == "stun") {
        EXPECT_EQ(effect.power, 0) << action.id;
        EXPECT_TRUE(effect.animation_effects.empty()) << action.id;
        continue;
      }
      ++heals;
      // The action's type counts as well as the effect's. "basic_teethheal" is an attack, so its
      // heal shows the plain movie, while "special_heal_100" has a "healpercentage" effect and
      // shows the cool one.
      const bool plain = effect.type == "heal" && (action.type == "attack" || action.id == "basic_heal");
      EXPECT_EQ(effect.animation_effects,
                (std::vector<AnimationEffect>{{plain ? "efx_heal_04" : "efx_15_heal_cool", "self"}}))
          << action.id;
    }
  }
  // Counts effects, not actions. The fixed total keeps the test from passing when heals vanish
  // from the table.
  EXPECT_EQ(heals, 20);
}

TEST(ActionTable, BuffsTickWithTheirKindsMovieUnlessTheRowSaysOtherwise) {
  // The key is `bufftype` and `type` joined by a space, built the same way in the loop below.
  const std::map<std::string, std::string> defaults = {
      {"buff heal", "efx_heal_04"},         {"buff def", "efx_defense_05"},   {"buff attack", "efx_buff_attack_10"},
      {"buff crit", "efx_17_critical"},     {"buff spike", "efx_13_reflect"}, {"buff evasion", "efx_16_dodge"},
      {"buff bers", "efx_21_buff_berserk"}, {"debuff damage", "efx_asid_06"},
  };
  // Action id and buff index of the rows whose ticks show other movies.
  const std::map<std::pair<std::string, int>, std::vector<AnimationEffect>> own = {
      {{"lvl4_buffdefbuffheal", 1}, {{"efx_15_heal_cool", "enemy"}}},
      {{"buffultshield", 0}, {{"efx_22_defense_cool", "enemy"}}},
      {{"buffultspikepoison", 0}, {{"efx_14_reflect_cool", "enemy"}}},
      {{"buffultattskorpion", 0}, {{"efx_18_buff_scorp", "enemy"}}},
      {{"ultpoisonsnakes", 0}, {{"efx_19_debuff_snake", "enemy"}}},
      {{"buffulthealbats", 0}, {{"efx_20_buff_heal_bat", "self"}, {"efx_heal_04", "enemy"}}},
      {{"buffultattstunfire", 0}, {{"efx_23_buff_attack_fire", "enemy"}}},
      {{"buffultheallight", 0}, {{"efx_25_buff_heal_light", "enemy"}}},
      {{"ultpoisonhealjelly", 0}, {{"efx_24_debuff_asid_fish", "enemy"}}},
  };
  engine::Random random;
  Creature creature(random);
  std::size_t overridden = 0;
  for (const ActionType& action : creature.action_types) {
    for (std::size_t k = 0; k < action.buffs.size(); ++k) {
      const ActionBuff& buff = action.buffs[k];
      // Holds in both directions: every debuff is of type "damage", and nothing of type "damage"
      // is a buff.
      EXPECT_EQ(buff.bufftype == "debuff", buff.type == "damage") << action.id;
      // The exception belongs to one buff, not to the whole action. For "buffultspikepoison" index
      // 0 is found here and shows its own movie, while index 1 falls through to the default for
      // "debuff damage".
      if (auto found = own.find({action.id, static_cast<int>(k)}); found != own.end()) {
        EXPECT_EQ(buff.animation_effects, found->second) << action.id;
        ++overridden;
        continue;
      }
      const auto kind = defaults.find(buff.bufftype + " " + buff.type);
      ASSERT_NE(kind, defaults.end()) << action.id;
      EXPECT_EQ(buff.animation_effects, (std::vector<AnimationEffect>{{kind->second, "enemy"}})) << action.id;
    }
  }
  // Each exception must have been met once. A renamed action or a shifted buff index leaves the
  // count short, even if the default check happens to pass.
  EXPECT_EQ(overridden, own.size());
}

// The possible powers are the `count` whole numbers from `low` upwards: 25 with a count of 8 means
// 25 to 32.
struct PoisonRange {
  const char* id;
  int low;
  int count;
};

// Listed in table order, which is also the order of the draws.
const PoisonRange poisonRanges[] = {
    {"lvl2_leg_hitx2poison", 10, 5},
    {"lvl4_arm_hitx2poison", 25, 6},
    {"ult_dog_arm", 25, 8},
    {"ai_lvl2_leg_hitx2poison", 15, 5},
};

// Reads the last buff of the action, so the id must exist and its action must have at least one
// buff.
double poisonPower(Creature& creature, const char* id) {
  return creature.returnActionById(id)->buffs.back().power;
}

TEST(ActionTable, EachObjectDrawsItsFourPoisonPowersInTableOrder) {
  engine::ScriptedRandom random{0.0, 0.2, 0.5, 0.999};
  Creature creature(random);
  EXPECT_EQ(random.remaining(), 0u);
  EXPECT_EQ(poisonPower(creature, "lvl2_leg_hitx2poison"), 10);
  // A draw is scaled by the number of values and rounded down: 0.2 of 6 is 1.2, giving 25 + 1. In
  // the same way 0.5 of 8 gives 25 + 4, and 0.999 of 5 gives 15 + 4.
  EXPECT_EQ(poisonPower(creature, "lvl4_arm_hitx2poison"), 26);
  EXPECT_EQ(poisonPower(creature, "ult_dog_arm"), 29);
  EXPECT_EQ(poisonPower(creature, "ai_lvl2_leg_hitx2poison"), 19);
  // A second lookup gives the same power, as the draw was made in the constructor and not on
  // reading.
  EXPECT_EQ(poisonPower(creature, "ult_dog_arm"), 29);
}

TEST(ActionTable, PoisonPowersCoverExactlyTheirRangeOverManyObjects) {
  // The fixed seed gives the same sequence of draws on each run, so the outcome does not change by
  // chance.
  engine::Random random(12345);
  std::map<std::string, std::set<double>> seen;
  for (int object = 0; object < 400; ++object) {
    Creature creature(random);
    for (const PoisonRange& range : poisonRanges)
      seen[range.id].insert(poisonPower(creature, range.id));
  }
  for (const PoisonRange& range : poisonRanges) {
    std::set<double> expected;
    for (int value = range.low; value < range.low + range.count; ++value)
      expected.insert(value);
    // Comparing whole sets catches both a value that never came up and one outside the range.
    EXPECT_EQ(seen[range.id], expected) << range.id;
  }
}

// The objects share the table's parsed rows; each keeps its own draws and what is written on its records.
TEST(ActionTable, ObjectsShareTheRowsButNotTheirDrawsOrRecords) {
  // Each creature takes four draws as it is built, so `low` gets the zeros and `high`, declared
  // after it, gets the rest. Swapping the two declarations would swap their powers.
  engine::ScriptedRandom random{0.0, 0.0, 0.0, 0.0, 0.999, 0.999, 0.999, 0.999};
  Creature low(random);
  Creature high(random);
  EXPECT_EQ(poisonPower(low, "ult_dog_arm"), 25);
  EXPECT_EQ(poisonPower(high, "ult_dog_arm"), 32);
  low.returnActionById("ult_dog_arm")->buffs.back().power = 99;
  low.returnActionById("basic_head")->damage = 7;
  EXPECT_EQ(poisonPower(low, "ult_dog_arm"), 99);
  EXPECT_EQ(poisonPower(high, "ult_dog_arm"), 32);
  EXPECT_EQ(high.returnActionById("basic_head")->damage, 0.25);
  // The first row of the table is "basic_head"; the damage of 7 written on `low` has not reached
  // it.
  EXPECT_EQ(actionTable()[0].record.damage, 0.25);
  // Two later objects with the same draws hold equal tables, and not the one written on.
  engine::ScriptedRandom lowAgain{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const Creature later(lowAgain);
  const Creature alsoLater(lowAgain);
  EXPECT_TRUE(later.action_types == alsoLater.action_types);
  // `low` was built from zeros too, so the two values written on it above are what makes the
  // tables differ.
  EXPECT_FALSE(later.action_types == low.action_types);
}

TEST(ActionTable, EverySkillAndGeneActionResolves) {
  engine::Random random;
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    std::set<std::string> geneActions;
    for (const Gene& gene : creature->skills) {
      // "passive" stands in place of an action id, so there is no record to look up.
      if (gene.action_type == "passive")
        continue;
      geneActions.insert(gene.action_type);
      EXPECT_NE(creature->returnActionById(gene.action_type), nullptr) << kind << " " << gene.id;
    }
    // The set counts distinct actions, so genes that share one add nothing. Wrapping "dog" in a
    // string compares the text; two bare `const char*` would compare addresses.
    EXPECT_EQ(geneActions.size(), kind == std::string("dog") ? 40u : 41u) << kind;
    for (const auto* list : {&creature->basicSkills, &creature->advancedSkills})
      for (const Skill& skill : *list) {
        EXPECT_NE(creature->returnActionById(skill.action_type), nullptr) << skill.id;
      }
  }
}

TEST(Skills, FollowTheirNamingRule) {
  struct Case {
    const char* id;
    const char* action;
    int cost;
  };
  // In these two lists "basic_teeth" is the one skill whose action has another name; the others
  // use their own id.
  const Case basic[] = {{"basic_teeth", "basic_head", 1},
                        {"basic_arm", "basic_arm", 1},
                        {"basic_leg", "basic_leg", 1},
                        {"basic_heal", "basic_heal", 1}};
  const Case advanced[] = {{"basic_healbuff", "basic_healbuff", 1},
                           {"basic_defbuff", "basic_defbuff", 1},
                           {"basic_attbuff", "basic_attbuff", 1},
                           {"basic_armstun", "basic_armstun", 2},
                           {"basic_teethheal", "basic_teethheal", 2}};
  engine::Random random;
  Creature creature(random);
  auto check = [](const std::vector<Skill>& skills, std::span<const Case> cases) {
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves just this
    // lambda, so the second list is still checked after the first fails.
    ASSERT_EQ(skills.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const std::string id = cases[k].id;
      EXPECT_EQ(skills[k].id, id);
      EXPECT_EQ(skills[k].action_type, cases[k].action);
      // The remaining strings follow from the id: "basic_arm" has the icon "basic_arm" and the
      // texts "basic_arm_name" and "basic_arm_txt".
      EXPECT_EQ(skills[k].active, (SkillActive{cases[k].cost, id, id + "_name", id + "_txt"}));
    }
  };
  check(creature.basicSkills, basic);
  check(creature.advancedSkills, advanced);
}

} // namespace
