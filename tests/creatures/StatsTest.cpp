/*
 * Checks the numbers a creature derives from its level and genes. A table of examples drives one
 * parameterised test, which builds the creature, sets genes, upgrades and level, calls
 * calculateStats and compares the fields. The plain tests after it cover the values a new object
 * holds before that call, the gain of experience and levels, stats set directly, and the
 * conversion of doubles to 32-bit integers.
 */
#include "CreatureTesting.h"
#include "model/creatures/Int32.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Base keeps the genes the constructor enabled, Normal adds the first 53 rows, and All adds the
// special rows too.
enum class Genes { Base, Normal, All };

// times is written straight into the gene's upgrade count, not added to it.
struct Upgrade {
  const char* gene;
  int times;
};

// NaN marks a value the example leaves open. It never equals itself, so the test has to ask isnan
// rather than compare.
constexpr double unchecked = std::numeric_limits<double>::quiet_NaN();

// attack, heal and life are compared in each example, while the last three fields default to
// unchecked. An upgrade does not enable its gene, so a gene outside the base set must also be in
// alsoEnabled or covered by genes.
struct StatsCase {
  const char* rule;
  const char* kind;
  Genes genes;
  std::vector<const char*> alsoEnabled;
  std::vector<Upgrade> upgrades;
  std::vector<const char*> upgradedButDisabled;
  int level;
  double attack;
  double heal;
  int life;
  double defence = unchecked;
  double crit = unchecked;
  double evasion = unchecked;
};

// From level 1 to 10 the dog gains 25 attack, 10 to 35, and its level life goes from 2 to 110, so
// 122 becomes 230. Bonuses add up before they multiply: 0.6 and 0.8 give 5 * 2.4 = 12 heal. Level
// and upgrades count before the factor and the product is floored: the level 100 rat has (9 +
// 2500) * 1.52 = 3813.68 attack, expected as 3813.
const StatsCase statsCases[] = {
    {"a new dog", "dog", Genes::Base, {}, {}, {}, 1, 10, 5, 122, 0.98, 0.01, 0.01},
    {"the level adds floor(n*n/4) attack and n(n+1) life", "dog", Genes::Base, {}, {}, {}, 10, 35, 5, 230, 0.98},
    {"all dog genes: factors 1.54, 2.47 and 1.3, floored", "dog", Genes::All, {}, {}, {}, 1, 232, 333, 1185},
    {"an attack gene of level 2 upgraded 3 times adds 9 attack",
     "dog",
     Genes::Base,
     {"head3"},
     {{"head3", 3}},
     {},
     1,
     10 + 4 + 9,
     5,
     122},
    {"a defence gene of level 4 upgraded once adds 25 life",
     "dog",
     Genes::Base,
     {"body7"},
     {{"body7", 1}},
     {},
     1,
     10,
     5,
     122 + 80 + 25},
    {"a support gene of level 5 upgraded twice adds 12 heal",
     "dog",
     Genes::Base,
     {"onhead2"},
     {{"onhead2", 2}},
     {},
     1,
     10,
     5 + 8 + 12,
     122},
    {"a special gene's upgrade adds nothing", "dog", Genes::Base, {"head8"}, {{"head8", 3}}, {}, 1, 10, 5, 122},
    {"a disabled gene's upgrade adds nothing", "dog", Genes::Base, {}, {}, {"head3"}, 1, 10, 5, 122},
    {"onbody8 and onbody10 raise the heal factor by 0.6 and 0.8",
     "dog",
     Genes::Base,
     {"onbody8", "onbody9", "onbody10"},
     {},
     {},
     1,
     10,
     12,
     122},
    {"above6 adds 0.1 evasion", "dog", Genes::Base, {"above6"}, {}, {}, 1, 10, 13, 122, 0.98, 0.01, 0.11},
    {"a new turtle", "turtle", Genes::Base, {}, {}, {}, 1, 9, 10, 110, 0.98, 0.03, 0.03},
    {"all turtle genes at level 10", "turtle", Genes::All, {}, {}, {}, 10, 222, 524, 938, 0.7, 0.33, 0.53},
    {"the turtle's normal genes at level 10", "turtle", Genes::Normal, {}, {}, {}, 10, 159, 285, 722},
    {"level-5 upgrades add 6 attack, 30 life or 6 heal each",
     "turtle",
     Genes::All,
     {},
     {{"head6", 3}, {"body7", 2}, {"tail7", 1}},
     {},
     10,
     247,
     535,
     1016},
    {"onbody9 alone makes the turtle's heal factor 1.8", "turtle", Genes::Base, {"onbody9"}, {}, {}, 1, 9, 18, 110},
    {"a new cat", "cat", Genes::Base, {}, {}, {}, 1, 9, 10, 80, 0.98, 0.05, 0.05},
    {"a cat at level 5", "cat", Genes::Base, {}, {}, {}, 5, 15, 10, 108},
    {"a cat at level 10 with head2 upgraded twice and arm2",
     "cat",
     Genes::Base,
     {"head2", "arm2"},
     {{"head2", 2}},
     {},
     10,
     42,
     10,
     188},
    {"a cat at level 10 with tail2 upgraded 3 times and body1 once",
     "cat",
     Genes::Base,
     {"tail2"},
     {{"tail2", 3}, {"body1", 1}},
     {},
     10,
     34,
     29,
     198},
    {"bonus factors are floored", "cat", Genes::Base, {"head9", "body8"}, {}, {}, 1, 9, 10, 84},
    {"the cat's four heal bonuses make 40 heal 98",
     "cat",
     Genes::Base,
     {"tail2", "onhead3", "above4", "onbody9", "onbody10", "onbody11", "above8"},
     {},
     {},
     1,
     9,
     98,
     80},
    {"a new rat", "rat", Genes::Base, {}, {}, {}, 1, 9, 10, 110, 0.98, 0.03, 0.02},
    {"a rat at level 10", "rat", Genes::Base, {}, {}, {}, 10, 34, 10, 218},
    {"onbody9 gives the rat a heal bonus of 0.6", "rat", Genes::Base, {"body8", "onbody9"}, {}, {}, 1, 9, 16, 113},
    {"all rat special genes: factors 1.52, 1.67 and 1.39",
     "rat",
     Genes::Base,
     {"head8", "head9", "head10", "head11", "arm8",  "arm9",   "arm10",   "leg8",    "leg9",     "leg10",
      "body8", "body9", "body10", "tail8",  "tail9", "tail10", "onbody8", "onbody9", "onbody10", "onhead8"},
     {},
     {},
     100,
     3813,
     16,
     14189},
};

class StatsExamples : public testing::TestWithParam<StatsCase> {};

TEST_P(StatsExamples, CalculateStatsGivesTheExample) {
  const StatsCase& c = GetParam();
  engine::Random random;
  auto creature = makeCreature(c.kind, random);
  // Normal stops before row 53, where the special genes begin. Base meets neither condition, so
  // the constructor's flags stay as they are.
  for (std::size_t row = 0; row < creature->skills.size(); ++row)
    if (c.genes == Genes::All || (c.genes == Genes::Normal && row < 53))
      creature->skills[row].enabled = true;
  for (const char* id : c.alsoEnabled)
    geneOf(*creature, id).enabled = true;
  for (const Upgrade& upgrade : c.upgrades)
    geneOf(*creature, upgrade.gene).upgrade = upgrade.times;
  // Gives upgrades to genes that stay disabled, which must not change the result.
  for (const char* id : c.upgradedButDisabled)
    geneOf(*creature, id).upgrade = 3;
  creature->level = c.level;

  creature->calculateStats();

  // Exact comparison suits the whole numbers expected here. The three values below are decimal
  // fractions, which a double holds inexactly, hence their tolerance.
  EXPECT_EQ(creature->attack, c.attack);
  EXPECT_EQ(creature->heal, c.heal);
  EXPECT_EQ(creature->life, c.life);
  if (!std::isnan(c.defence)) {
    EXPECT_NEAR(creature->defence, c.defence, 1e-9);
  }
  if (!std::isnan(c.crit)) {
    EXPECT_NEAR(creature->crit, c.crit, 1e-9);
  }
  if (!std::isnan(c.evasion)) {
    EXPECT_NEAR(creature->evasion, c.evasion, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Creatures, StatsExamples, testing::ValuesIn(statsCases),
                         [](const testing::TestParamInfo<StatsCase>& info) {
                           // gtest needs unique names made of letters, digits and underscores, so
                           // the rule text cannot serve. The kind repeats, and the index makes it
                           // unique, as in dog_0.
                           return std::string(info.param.kind) + "_" + std::to_string(info.index);
                         });

// These are the values before any calculateStats: the dog's life is 100 here but 122 after that
// call, and the cat's goes from 0 to 80.
TEST(Stats, InitialFieldsAreTheKindsOwn) {
  struct Case {
    const char* kind;
    int life;
    double crit;
    double evasion;
  };
  const Case cases[] = {{"dog", 100, 0.01, 0.01}, {"cat", 0, 0, 0.05}, {"rat", 0, 0, 0.05}, {"turtle", 0, 0, 0.05}};
  for (const Case& c : cases) {
    engine::Random random;
    auto creature = makeCreature(c.kind, random);
    EXPECT_EQ(creature->creatureId, c.kind);
    EXPECT_EQ(creature->life, c.life) << c.kind;
    EXPECT_EQ(creature->crit, c.crit) << c.kind;
    EXPECT_EQ(creature->evasion, c.evasion) << c.kind;
    EXPECT_EQ(creature->attack, 0);
    EXPECT_EQ(creature->defence, 1);
    EXPECT_EQ(creature->heal, 0);
    EXPECT_EQ(creature->level, 1);
    EXPECT_EQ(creature->exp, 0);
    EXPECT_EQ(creature->skillSlots, 3);
    EXPECT_TRUE(creature->creatureName.empty());
  }
}

// A call takes off one threshold at most. With 1000 at level 1, 100 goes and 900 stays at level 2;
// the next call adds 0, takes level 2's 300 and leaves 600. With 450 the remaining 350 already
// exceeds 300, but the level waits for another call.
TEST(Stats, AddExpRaisesAtMostOneLevelPerCall) {
  struct Case {
    const char* rule;
    int level;
    int exp;
    std::vector<int> amounts;
    int expectedLevel;
    int expectedExp;
  };
  const Case cases[] = {
      {"level 1 needs 100", 1, 90, {30}, 2, 20},
      {"exactly the threshold", 1, 0, {100}, 2, 0},
      {"a surplus over the next threshold waits", 1, 0, {450}, 2, 350},
      {"the next call raises the waiting level", 1, 0, {1000, 0}, 3, 600},
      {"level 5 needs 1500", 5, 1400, {99}, 5, 1499},
      {"a negative amount lowers exp, never the level", 2, 10, {-50}, 2, -40},
  };
  for (const Case& c : cases) {
    engine::Random random;
    DogCreature dog(random);
    dog.level = c.level;
    dog.exp = c.exp;
    for (int amount : c.amounts)
      dog.addExp(amount);
    EXPECT_EQ(dog.level, c.expectedLevel) << c.rule;
    EXPECT_EQ(dog.exp, c.expectedExp) << c.rule;
  }
}

TEST(Stats, SetupStatsCopiesAndTruncatesLife) {
  struct Case {
    int level;
    int expectedLevel;
  };
  // A level of -1 keeps the current one, 4 here, while 7 replaces it.
  const Case cases[] = {{-1, 4}, {7, 7}};
  for (const Case& c : cases) {
    engine::Random random;
    RatCreature rat(random);
    rat.level = 4;
    // Designated initialisers must follow the declaration order of the fields. life is the one
    // value that loses its fraction on the way in.
    rat.setupStats({.crit = 0.12, .attack = 33.5, .defence = 0.7, .heal = 21, .evasion = 0.08, .life = 50.9}, c.level);
    EXPECT_EQ(rat.life, 50);
    EXPECT_EQ(rat.crit, 0.12);
    EXPECT_EQ(rat.attack, 33.5);
    EXPECT_EQ(rat.defence, 0.7);
    EXPECT_EQ(rat.heal, 21);
    EXPECT_EQ(rat.evasion, 0.08);
    EXPECT_EQ(rat.level, c.expectedLevel);
  }
}

// Casting NaN or an out-of-range double to an integer is undefined in C++, so toInt32 has to
// settle those inputs itself: NaN gives 0 and values too large either way stop at the type's
// limits.
TEST(Stats, Int32StoresTruncateTowardZeroAndClamp) {
  struct Case {
    double value;
    std::int32_t stored;
  };
  // Truncation goes toward zero, so -50.9 gives -50 where flooring would give -51.
  const Case cases[] = {
      {50.9, 50},
      {-50.9, -50},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e12, std::numeric_limits<std::int32_t>::max()},
      {-1e12, std::numeric_limits<std::int32_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toInt32(c.value), c.stored) << c.value;
  }
}

} // namespace
