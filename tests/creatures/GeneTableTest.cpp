/*
 * Checks the gene tables of the four playable kinds through freshly built creatures. The first 53
 * rows are the normal genes, laid out alike in the four kinds, and the rows from 53 on are the
 * special genes; several tests lean on that split. General rules on counts, ids, prerequisites,
 * places, text keys and start flags come first, then the special genes' costs, and last the single
 * values and the rat-cat differences that the general rules do not cover.
 */
#include "CreatureTesting.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace {

// Expected size of one kind's table. The category counts add up to rows: 21 + 13 + 19 + 20 = 73
// for the dog, 21 + 13 + 19 + 16 = 69 for the turtle.
struct TableShape {
  const char* kind;
  std::size_t rows;
  std::map<std::string, int> perCategory;
};

const TableShape shapes[] = {
    {"dog", 73, {{"attack", 21}, {"defence", 13}, {"support", 19}, {"special", 20}}},
    {"cat", 73, {{"attack", 21}, {"defence", 13}, {"support", 19}, {"special", 20}}},
    {"rat", 73, {{"attack", 21}, {"defence", 13}, {"support", 19}, {"special", 20}}},
    {"turtle", 69, {{"attack", 21}, {"defence", 13}, {"support", 19}, {"special", 16}}},
};

// Cuts an id at its first digit: onbody10 gives onbody. An id without digits comes back whole,
// because substr accepts npos as a length.
std::string partWord(const std::string& id) {
  return id.substr(0, id.find_first_of("0123456789"));
}

TEST(GeneTables, HaveTheirRowCountsAndCategories) {
  engine::Random random;
  for (const TableShape& shape : shapes) {
    auto creature = makeCreature(shape.kind, random);
    EXPECT_EQ(creature->skills.size(), shape.rows) << shape.kind;
    std::map<std::string, int> counted;
    for (const Gene& gene : creature->skills)
      ++counted[gene.type];
    EXPECT_EQ(counted, shape.perCategory) << shape.kind;
    // Together with the counts this puts the special genes at the end and nowhere else: the dog's
    // rows 53 to 72 are 20 rows, its whole special count, and the turtle's 53 to 68 are its 16.
    for (std::size_t row = 53; row < creature->skills.size(); ++row) {
      EXPECT_EQ(creature->skills[row].type, "special") << shape.kind << " row " << row;
    }
  }
}

// Saves restore gene states by position, so every kind keeps the normal genes in one order.
TEST(GeneTables, NormalGenesShareIdsOrderCategoriesAndLooks) {
  const char* const families[] = {"head", "arm", "leg", "body", "onbody", "tail", "onhead", "above"};
  std::vector<std::string> order;
  // The families that start with on, and above, have no number 1, so five families give 7 ids and
  // three give 6: 35 + 18 = 53.
  for (const std::string family : families)
    for (int n = family.starts_with("on") || family == "above" ? 2 : 1; n <= 7; ++n)
      order.push_back(family + std::to_string(n));
  // Fatal, since the loop below indexes order up to row 52.
  ASSERT_EQ(order.size(), 53u);
  engine::Random random;
  // The dog is the reference for categories and looks, while ids are compared with the list built
  // above.
  DogCreature dog(random);
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    for (std::size_t row = 0; row < 53; ++row) {
      const Gene& gene = creature->skills[row];
      EXPECT_EQ(gene.id, order[row]) << kind;
      EXPECT_EQ(gene.type, dog.skills[row].type) << kind << " " << gene.id;
      EXPECT_EQ(gene.look.name, dog.skills[row].look.name) << kind << " " << gene.id;
      EXPECT_EQ(gene.look.frame, dog.skills[row].look.frame) << kind << " " << gene.id;
    }
  }
}

TEST(GeneTables, PrerequisitesExistInTheSameTree) {
  engine::Random random;
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    for (const Gene& gene : creature->skills)
      for (const std::string& id : gene.gene.dependence) {
        const Gene* needed = creature->returnSkillById(id);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(needed, nullptr) << kind << " " << gene.id << " needs " << id;
        EXPECT_EQ(needed->type, gene.type) << kind << " " << gene.id << " needs " << id;
      }
  }
}

TEST(GeneTables, NoTwoGenesShareATreePlaceOrALook) {
  engine::Random random;
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    // insert returns false in second when the value is already there, so a repeat fails at the
    // later gene. A place is unique within its category; the same i and j may recur in another
    // one.
    std::set<std::tuple<std::string, double, double>> places;
    std::set<std::pair<std::string, int>> looks;
    for (const Gene& gene : creature->skills) {
      EXPECT_TRUE(places.insert({gene.type, gene.gene.position.i, gene.gene.position.j}).second)
          << kind << " " << gene.id;
      EXPECT_TRUE(looks.insert({gene.look.name, gene.look.frame}).second) << kind << " " << gene.id;
      const bool bare =
          gene.look.name == "on_head" || gene.look.name == "in_front_of_all" || gene.look.name == "above_of_all";
      // A new creature's look has its parts at frame 0, so a gene with that frame must be one it
      // already has, and the three parts named above have no gene for it.
      if (gene.look.frame == 0) {
        EXPECT_TRUE(!bare && gene.enabled) << kind << " " << gene.id;
      }
    }
  }
}

TEST(GeneTables, RowsFollowTheKeyAndSkillRules) {
  engine::Random random;
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    for (std::size_t row = 0; row < creature->skills.size(); ++row) {
      const Gene& gene = creature->skills[row];
      const bool special = row >= 53;
      // The rat's head9 needs a name starting with rat_special_head_, the dog's head2 one starting
      // with dog_head_, as in dog_head_sharpTeeth.
      const std::string key = std::string(kind) + (special ? "_special_" : "_") + partWord(gene.id) + "_";
      EXPECT_TRUE(gene.gene.name.starts_with(key)) << gene.gene.name;
      EXPECT_EQ(gene.gene.desc, gene.gene.name + "_desc");
      EXPECT_EQ(gene.gene.icon, gene.id);
      EXPECT_EQ(gene.active.has_value(), gene.action_type != "passive") << kind << " " << gene.id;
      // Passive genes stop here, as there is no skill to read from the empty optional.
      if (!gene.active)
        continue;
      EXPECT_EQ(gene.active->icon, gene.action_type);
      if (special) {
        // The action type may extend the skill's name with a suffix: the dog's leg11 has the name
        // special_buffdefbuffatt and the type special_buffdefbuffatt_30, and its icon and text key
        // follow the longer form.
        EXPECT_TRUE(gene.action_type.starts_with(gene.active->name)) << kind << " " << gene.id;
        EXPECT_EQ(gene.active->txt, gene.action_type + "_txt");
      } else {
        EXPECT_EQ(gene.active->name, gene.gene.name);
        EXPECT_EQ(gene.active->txt, gene.gene.name + "_txt");
        // A level 2 gene costs 3 to use, a level 4 gene 5.
        EXPECT_EQ(gene.active->move_cost, gene.level + 1) << kind << " " << gene.id;
      }
    }
  }
}

TEST(GeneTables, StartWithTheBaseGenesEnabled) {
  engine::Random random;
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    std::set<std::string> enabled;
    std::set<std::string> marked;
    for (const Gene& gene : creature->skills) {
      if (gene.enabled)
        enabled.insert(gene.id);
      if (gene.justAdded)
        marked.insert(gene.id);
      EXPECT_EQ(gene.upgrade, 0);
    }
    EXPECT_EQ(enabled, (std::set<std::string>{"head1", "arm1", "leg1", "body1", "tail1"})) << kind;
    // kind is a const char*, so one side must be a std::string for the text to be compared rather
    // than the pointers. The dog starts with head2 marked though not enabled.
    EXPECT_EQ(marked, kind == std::string("dog") ? std::set<std::string>{"head2"} : std::set<std::string>{}) << kind;
  }
}

// The rows are the kind's one table; the flags are each object's own.
TEST(GeneTables, ObjectsOfAKindShareTheRowsButNotTheFlags) {
  engine::Random random;
  DogCreature first(random);
  DogCreature second(random);
  Gene& changed = geneOf(first, "head2");
  changed.enabled = true;
  changed.justAdded = false;
  changed.upgrade = 2;
  const Gene& other = geneOf(second, "head2");
  // Equal addresses show that both dogs refer to one row object, not to two equal copies.
  EXPECT_EQ(&other.gene, &changed.gene);
  EXPECT_FALSE(other.enabled);
  EXPECT_TRUE(other.justAdded);
  EXPECT_EQ(other.upgrade, 0);
  // A dog built after the change shows that the flags were not written back into the shared table.
  DogCreature later(random);
  EXPECT_FALSE(geneOf(later, "head2").enabled);
  EXPECT_TRUE(geneOf(later, "head2").justAdded);
}

// Level, price and mana of a special gene follow its tree row; each carries exactly one bonus and no plain stat.
TEST(GeneTables, SpecialGenesFollowTheirTreeRow) {
  struct Row {
    int level;
    std::array<int, 4> cost;
    int mana; // 0: passive only
  };
  // Keyed by position.j. The keys are small whole numbers, which a double holds exactly, so the
  // lookup needs no tolerance. A gene on an unlisted row makes at() throw, which fails the test.
  const std::map<double, Row> byRow = {{1, {3, {10, 10, 10, 3}, 2}},
                                       {3, {3, {12, 12, 12, 4}, 0}},
                                       {5, {4, {14, 14, 14, 5}, 4}},
                                       {7, {4, {15, 15, 15, 6}, 0}},
                                       {9, {4, {16, 16, 16, 7}, 5}}};
  engine::Random random;
  for (const char* kind : playableKinds) {
    auto creature = makeCreature(kind, random);
    for (std::size_t row = 53; row < creature->skills.size(); ++row) {
      const Gene& gene = creature->skills[row];
      const std::string where = std::string(kind) + " " + gene.id;
      const GenePassive& p = gene.passive;
      EXPECT_EQ(p.attack + p.defence + p.crit + p.evasion + p.heal + p.life, 0) << where;
      // Each comparison counts as 0 or 1, so a sum of 1 means exactly one bonus is positive.
      EXPECT_EQ((p.attack_bonus > 0) + (p.heal_bonus > 0) + (p.life_bonus > 0), 1) << where;
      // The rat's body10 is held to the level and cost of row 3, whatever its own place says.
      const bool ratsBody10 = kind == std::string("rat") && gene.id == "body10";
      const Row& expected = byRow.at(ratsBody10 ? 3 : gene.gene.position.j);
      EXPECT_EQ(gene.level, expected.level) << where;
      EXPECT_EQ(gene.gene.cost, expected.cost) << where;
      // A row without mana must have no active skill, but a gene on a row with mana may still be
      // passive. The rat's body8 is left out of the cost check because it costs 5, which the
      // exceptional rows test.
      if (expected.mana == 0) {
        EXPECT_FALSE(gene.active.has_value()) << where;
      } else if (gene.active && !(kind == std::string("rat") && gene.id == "body8")) {
        EXPECT_EQ(gene.active->move_cost, expected.mana) << where;
      }
    }
  }
}

// Values that break the tables' patterns, and rows where one kind departs from the shared layout.
TEST(GeneTables, HoldTheirExceptionalRows) {
  engine::Random random;
  DogCreature dog(random);
  TurtleCreature turtle(random);
  CatCreature cat(random);
  RatCreature rat(random);
  EXPECT_EQ(geneOf(dog, "above6").passive.evasion, 0.1);
  EXPECT_EQ(geneOf(dog, "onbody8").passive.heal_bonus, 0.6);
  EXPECT_EQ(geneOf(dog, "onbody10").passive.heal_bonus, 0.8);
  EXPECT_EQ(geneOf(dog, "body6").gene.position.i, 2.5);
  // Vector equality also fixes the order of the prerequisites, so leg5 must stay before leg4.
  EXPECT_EQ(geneOf(dog, "arm6").gene.dependence, (std::vector<std::string>{"arm5", "leg5", "leg4"}));
  EXPECT_EQ(dog.skills[1].gene.name, "dog_head_sharpTeeth");
  EXPECT_EQ(dog.skills[53].gene.name, "dog_special_head_whitewolf");
  // The fields are move cost, icon, name and text key, in that order.
  EXPECT_EQ(geneOf(dog, "leg11").active,
            (SkillActive{2, "special_buffdefbuffatt_30", "special_buffdefbuffatt", "special_buffdefbuffatt_30_txt"}));

  // head1 to head7 take rows 0 to 6, so head6 is row 5 and row 1 is head2; row 53 is the first
  // special one.
  EXPECT_EQ(turtle.skills[5].id, "head6");
  EXPECT_EQ(turtle.skills[5].action_type, "ult_turtle_head");
  EXPECT_EQ(turtle.skills[1].gene.name, "turtle_head_snake");
  EXPECT_EQ(turtle.skills[53].gene.name, "turtle_special_head_dragon");
  EXPECT_EQ(geneOf(turtle, "onbody9").passive.heal_bonus, 0.8);
  EXPECT_EQ(geneOf(turtle, "leg8").gene.dependence, (std::vector<std::string>{"onhead9", "body8", "onbody8"}));
  EXPECT_EQ(geneOf(cat, "head6").action_type, "ult_cat_head");
  EXPECT_EQ(geneOf(cat, "onbody9").passive.heal_bonus, 0.6);
  EXPECT_EQ(geneOf(cat, "onbody11").passive.heal_bonus, 0.8);

  EXPECT_EQ(geneOf(rat, "head3").action_type, "lvl2_head_hitheal");
  EXPECT_EQ(geneOf(rat, "head3").active->icon, "lvl2_head_hitheal");
  EXPECT_EQ(geneOf(rat, "head3").active->move_cost, 3);
  EXPECT_EQ(geneOf(rat, "tail6").action_type, "lvl4_buffhealpoison");
  EXPECT_EQ(geneOf(rat, "body2").passive.defence, 0.02);
  EXPECT_EQ(geneOf(rat, "body2").passive.evasion, 0.02);
  EXPECT_EQ(geneOf(rat, "body2").passive.life, 38);
  EXPECT_EQ(geneOf(rat, "leg5").passive.attack, 18);
  EXPECT_EQ(geneOf(rat, "leg5").passive.crit, 0.04);
  EXPECT_EQ(geneOf(rat, "body8").active->move_cost, 5);
  EXPECT_EQ(geneOf(rat, "body10").level, 3);
  EXPECT_EQ(geneOf(rat, "leg9").gene.dependence, (std::vector<std::string>{"leg10"}));
  EXPECT_EQ(geneOf(rat, "head8").gene.txt, "rrat_special_head_croc_txt");
  EXPECT_EQ(geneOf(rat, "onbody10").gene.txt, "rrat_special_onbody_eyes_txt");
  EXPECT_EQ(geneOf(rat, "head9").gene.txt, "rat_special_head_grifon_txt");
  EXPECT_EQ(rat.skills[1].gene.name, "rat_head_shuka");
  EXPECT_EQ(rat.skills[72].gene.name, "rat_special_onhead_snakes");
}

// The rat differs from the cat in nine actions and in 36 passive values of 25 normal rows, nowhere else.
TEST(GeneTables, RatNormalGenesDifferFromTheCatsOnlyWhereListed) {
  engine::Random random;
  CatCreature cat(random);
  RatCreature rat(random);
  const std::set<std::string> ownActions = {"head3", "head6", "head7",   "arm6", "arm7",
                                            "leg3",  "leg7",  "onbody4", "tail6"};
  int passiveValues = 0;
  std::set<std::string> passiveRows;
  for (std::size_t row = 0; row < 53; ++row) {
    const Gene& c = cat.skills[row];
    const Gene& r = rat.skills[row];
    // Comparing two booleans checks both ways: a listed row that matches the cat fails just like
    // an unlisted row that differs.
    EXPECT_EQ(c.action_type != r.action_type, ownActions.contains(r.id)) << r.id;
    EXPECT_EQ(c.level, r.level);
    EXPECT_EQ(c.gene.cost, r.gene.cost);
    EXPECT_EQ(c.gene.dependence, r.gene.dependence);
    EXPECT_EQ(c.active.has_value(), r.active.has_value());
    if (c.active) {
      EXPECT_EQ(c.active->move_cost, r.active->move_cost);
    }
    // Pointers to members walk the six plain stats. A row that differs in two of them adds 2 to
    // the value count but one id to the set, which is how 36 values fit in 25 rows.
    for (double GenePassive::*stat : {&GenePassive::attack, &GenePassive::defence, &GenePassive::crit,
                                      &GenePassive::evasion, &GenePassive::heal, &GenePassive::life})
      if (c.passive.*stat != r.passive.*stat) {
        ++passiveValues;
        passiveRows.insert(r.id);
      }
  }
  EXPECT_EQ(passiveValues, 36);
  EXPECT_EQ(passiveRows.size(), 25u);
}

} // namespace
