/*
 * Checks the mod challenge without opening a scene: the stats and info text worked out from genes,
 * the choice of eight genes, and the record of the five-slot track. The stat tests rewrite a dog's
 * gene table and compare the results with hand-worked numbers, while the pick tests need no saved
 * data. Tests on the fixture change the record in place, call a ModChallenge built for that call,
 * and then look at the record, the money and the count of saves. Scripted draws pin the random
 * results, so a change in how draws are used shows up as a failure.
 */
#include "model/creatures/ModChallenge.h"

#include "../save/SaveTesting.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Random.h"
#include "game/Game.h"
#include "model/creatures/EnemyCreatures.h"
#include "model/creatures/ModChallengeStats.h"
#include "model/creatures/ModGenePicks.h"

#include <gtest/gtest.h>

namespace {

// Records written through the fixture's save callback get this same value, so the tests pass no
// wall-clock time.
constexpr double kNow = 1798761600000.0;

// The row is filled by position, so this list must keep the order of GeneTableRow's fields;
// swapping two of the same type would still compile.
GeneTableRow rowOf(const Gene& gene) {
  return {gene.id,        gene.action_type, gene.enabled, gene.type,   gene.level,
          gene.justAdded, gene.gene,        gene.look,    gene.active, gene.passive};
}

// Eight genes of the dog's table, each either passive or with an active skill, with only the given passive values.
struct GeneSet {
  // Copies the dog's first eight genes into editable rows. The table must hold at least eight, and
  // the dog itself stays unchanged until apply() runs.
  explicit GeneSet(PlayableCreature& dog) : dog(dog) {
    for (int k = 0; k < 8; ++k)
      rows.push_back(rowOf(dog.skills[static_cast<std::size_t>(k)]));
  }
  GeneTableRow& row(int k) { return rows[static_cast<std::size_t>(k)]; }
  // Also wipes the passive values, so it has to run before a test sets row(0).passive; called
  // afterwards it would erase that value.
  void all(bool passive) {
    for (GeneTableRow& r : rows) {
      r.action_type = passive ? "passive" : "bite";
      r.passive = {};
    }
  }
  // Replaces the dog's whole gene table with the eight rows, which makes 0 to 7 its valid indices.
  // References to genes taken earlier must not be used after this.
  void apply() { dog.skills = std::vector<Gene>(rows.begin(), rows.end()); }
  PlayableCreature& dog;
  std::vector<GeneTableRow> rows;
};

TEST(ModStats, TheRuleOfTheGenes) {
  struct Case {
    const char* rule;
    bool passive;
    GenePassive first;
    // Listed in the order crit, attack, defence, heal, evasion, life.
    CreatureStats expected;
  };
  // A zero gene gives 10 heal, and 100 life when passive or 50 when active, on top of 50 life: 8 *
  // 100 + 50 = 850 and 8 * 50 + 50 = 450. The rule texts name one gene's whole share, not its
  // gain: heal 5 makes 17 instead of 10, so 80 becomes 87, and life 15 makes 122 instead of 100,
  // so 850 becomes 872. Bonuses scale the total: 850 * 1.12 = 952 and 40 * 1.15 = 46. Defence is a
  // factor that falls from 1.
  const Case cases[] = {
      {"eight zero passive genes", true, {}, {0.04, 40, 1, 80, 0.03, 850}},
      {"eight zero active genes", false, {}, {0.04, 40, 1, 80, 0.03, 450}},
      {"heal 5 adds 17", true, {.heal = 5}, {0.04, 40, 1, 87, 0.03, 850}},
      {"life 15 adds 122", true, {.life = 15}, {0.04, 40, 1, 80, 0.03, 872}},
      {"a life bonus of 0.06 multiplies by 1.12", true, {.life_bonus = 0.06}, {0.04, 40, 1, 80, 0.03, 952}},
      {"an attack bonus of 0.1 multiplies by 1.15", true, {.attack_bonus = 0.1}, {0.04, 46, 1, 80, 0.03, 850}},
      {"an active gene's defence counts once", false, {.defence = 0.05}, {0.04, 40, 0.95, 80, 0.03, 450}},
  };
  engine::Random random;
  for (const Case& c : cases) {
    // A new dog for each case, because apply() replaces its gene table and one case's values must
    // not reach the next.
    DogCreature dog{random};
    GeneSet genes(dog);
    genes.all(c.passive);
    genes.row(0).passive = c.first;
    genes.apply();
    const CreatureStats stats = modChallengeStats(dog, {0, 1, 2, 3, 4, 5, 6, 7});
    // Life, attack and heal are compared exactly; the three fractions use EXPECT_DOUBLE_EQ, which
    // tolerates rounding in the last bits.
    EXPECT_EQ(stats.life, c.expected.life) << c.rule;
    EXPECT_EQ(stats.attack, c.expected.attack) << c.rule;
    EXPECT_EQ(stats.heal, c.expected.heal) << c.rule;
    EXPECT_DOUBLE_EQ(stats.crit, c.expected.crit) << c.rule;
    EXPECT_DOUBLE_EQ(stats.defence, c.expected.defence) << c.rule;
    EXPECT_DOUBLE_EQ(stats.evasion, c.expected.evasion) << c.rule;
  }
}

TEST(ModStats, TheGeneInfoListsWhatAGeneAdds) {
  struct Case {
    const char* rule;
    bool passive;
    GenePassive values;
    const char* text;
  };
  // The gene's kind decides the factor: attack 5 shows 20 when passive (times 4), attack 2 shows 4
  // when active (times 2), and defence 0.05 shows 10% or 5%. Zero attack, defence and crit are
  // left out, while Healing and HP still show a zero gene's 10 and 100 or 50. HP can appear twice,
  // first as points and then as a percentage.
  const Case cases[] = {
      {"a passive attack 5", true, {.attack = 5}, "Increasing parameters: Attack: 20; Healing: 10; HP: 100; "},
      {"an active attack 2",
       false,
       {.attack = 2},
       "Increasing parameters: Attack: 4; Healing: 10; HP: 50; \nActive skill"},
      {"a passive defence 0.05",
       true,
       {.defence = 0.05},
       "Increasing parameters: Defense: 10%; Healing: 10; HP: 100; "},
      {"an active defence 0.05",
       false,
       {.defence = 0.05},
       "Increasing parameters: Defense: 5%; Healing: 10; HP: 50; \nActive skill"},
      {"the bonuses last",
       true,
       {.crit = 0.03, .attack_bonus = 0.1, .life_bonus = 0.06},
       "Increasing parameters: Crit: 6%; Healing: 10; HP: 100; Attack: 15%; HP: 12%; "},
  };
  engine::Random random;
  for (const Case& c : cases) {
    DogCreature dog{random};
    GeneSet genes(dog);
    genes.all(c.passive);
    genes.row(0).passive = c.values;
    genes.apply();
    EXPECT_EQ(modGeneIncrease(dog.skills[0]), c.text) << c.rule;
  }
}

TEST(ModGenePicks, DropRules) {
  // Slot centres run from x = 100 to x = 800 in steps of 100, so a reach of less than 35 units
  // cannot overlap the neighbouring slot's.
  std::array<ModGenePicks::Point, 8> centres;
  for (int k = 0; k < 8; ++k)
    centres[static_cast<std::size_t>(k)] = {100.0 + 100 * k, 500};
  struct Case {
    const char* rule;
    ModGenePicks::Point release;
    const char* category;
    int slot;
  };
  // Both axis distances must be below 35, so the target is a square and not a circle: 34.9 off on
  // both axes is about 49.4 from the centre and still hits. A result of -1 means that no slot
  // takes the gene, be it for the distance or for the category.
  const Case cases[] = {
      {"the centre", {100, 500}, "attack", 0},
      {"34.9 units off on both axes", {134.9, 465.1}, "attack", 0},
      {"35 units off is outside", {135, 500}, "attack", -1},
      {"35 units off vertically is outside", {100, 535}, "attack", -1},
      {"the second attack slot", {200, 510}, "attack", 1},
      {"an attack gene on a defence slot", {300, 500}, "attack", -1},
      {"a special gene on its second slot", {800, 500}, "special", 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModGenePicks::dropSlot(c.release, c.category, centres), c.slot) << c.rule;
}

TEST(ModGenePicks, AnOccupiedSlotSendsItsGeneBack) {
  ModGenePicks picks;
  // place() returns the gene it pushed out, or -1 when the slot was empty.
  EXPECT_EQ(picks.place(1, 4), -1);
  EXPECT_EQ(picks.place(1, 9), 4);
  EXPECT_EQ(picks.useGenes()[1], 9);
  // Fills slots 0 to 6, slot 1 for the third time, so the one slot left empty is what keeps the
  // set incomplete.
  for (int slot = 0; slot < 7; ++slot)
    picks.place(slot, 20 + slot);
  EXPECT_FALSE(picks.complete());
  picks.place(7, 40);
  EXPECT_TRUE(picks.complete());
  // Replacing a gene in a full set leaves no gap, so the set stays complete.
  picks.place(7, 41);
  EXPECT_TRUE(picks.complete());
}

TEST(ModGenePicks, APoolIsNineGenesOfItsCategoryWithoutRepeats) {
  engine::Random random;
  DogCreature dog{random};
  for (const char* category : {"attack", "defence", "support", "special"}) {
    // A fixed seed starts the draws afresh for each category, so a failure can be repeated.
    engine::Random draws(7);
    const std::vector<int> pool = ModGenePicks::drawPool(dog, category, draws);
    ASSERT_EQ(pool.size(), 9u);
    for (std::size_t a = 0; a < pool.size(); ++a) {
      EXPECT_EQ(dog.skills[static_cast<std::size_t>(pool[a])].type, category);
      for (std::size_t b = a + 1; b < pool.size(); ++b)
        EXPECT_NE(pool[a], pool[b]);
    }
  }
  // The first draw takes from the category's genes in table order.
  std::vector<int> attack;
  for (std::size_t i = 0; i < dog.skills.size(); ++i)
    if (dog.skills[i].type == "attack")
      attack.push_back(static_cast<int>(i));
  std::vector<double> draws(9, 0.0);
  // 0.999 lands on the last gene of the list and the 0 after it on the first, which pins how a
  // draw becomes an index and shows that removing the last gene leaves the front in place.
  draws[0] = 0.999;
  engine::ScriptedRandom scripted(draws);
  const std::vector<int> pool = ModGenePicks::drawPool(dog, "attack", scripted);
  EXPECT_EQ(pool[0], attack.back());
  EXPECT_EQ(pool[1], attack[0]);
}

// The mod challenge's record with a save record behind it: every save is counted and written.
class ModChallengeTest : public testing::Test {
protected:
  // Runs once the members below exist. They are built in declaration order, so parts has to stay
  // above dog and state, which are made from it.
  ModChallengeTest() { record.load(storage, state); }

  ModChallenge mod() {
    // Each call builds a new ModChallenge, so whatever must last between calls has to live in
    // parts.gameVars. The counter lets a test tell a change that was stored from one that was not.
    return ModChallenge(parts.gameVars, [this] {
      ++saves;
      record.writeFull(state, kNow);
    });
  }
  // Needs the optional record to be present; after a test has emptied the optional, this must not
  // be called.
  ModChallengeState& track() { return *parts.gameVars.challenges.mod; }
  // Reads from storage, so it shows what the last save wrote and not what is in memory now.
  nlohmann::json saved() { return decodedEntry(storage, SaveRecord::mainEntry)["gameVars"]["challenges"]["mod"]; }
  int indexOf(const std::string& id) const {
    for (std::size_t k = 0; k < dog.skills.size(); ++k)
      if (dog.skills[k].id == id)
        return static_cast<int>(k);
    // Throwing ends the test at once, where a made-up index would quietly pick some other gene.
    throw std::runtime_error("no gene " + id);
  }

  engine::MainLoop loop;
  Game game;
  SavedParts parts;
  PlayableCreature& dog = parts.dog;
  SaveState state = parts.state();
  engine::MemoryStorage storage;
  SaveRecord record;
  int saves = 0;
};

TEST_F(ModChallengeTest, TheNextFightsTicket) {
  EnemyCreatures enemies;
  struct Case {
    const char* rule;
    int wins;
    std::vector<double> draws;
    int coins;
    std::array<int, 4> gems;
    bool key;
    std::size_t position;
  };
  // The lowest enemy draw gives entry 1 and the highest the second to last, so the first and last
  // entries of the list stay out.
  const std::size_t last = enemies.enemyCreaturesList.size() - 2;
  // Coins go from 70 at draw 0 to 99 at 0.999, and 0.5 gives 85. In the row with 5 wins the single
  // 0 is the third draw and leaves the second gem kind at 0; the fourth kind stays 0 even at the
  // highest draws. The key comes at 4, 8 and 12 wins but not at 0, although 0 is a multiple of
  // four too.
  const Case cases[] = {
      {"the first fight has no key, the lowest draws", 0, {0, 0, 0, 0, 0, 0.5}, 70, {0, 0, 0, 0}, false, 1},
      {"4 wins bring the key, the highest draws",
       4,
       {0.999, 0.999, 0.999, 0.999, 0.999, 0.5},
       99,
       {1, 1, 1, 0},
       true,
       last},
      {"5 wins bring none", 5, {0.5, 0.5, 0, 0.5, 0.5, 0.5}, 85, {1, 0, 1, 0}, false, 60},
      {"8 wins bring the key", 8, {0, 0, 0, 0, 0, 0.5}, 70, {0, 0, 0, 0}, true, 1},
      {"12 wins bring the key", 12, {0, 0, 0, 0, 0, 0.5}, 70, {0, 0, 0, 0}, true, 1},
  };
  for (const Case& c : cases) {
    track().wins = c.wins;
    engine::ScriptedRandom random(c.draws);
    const FightTicket ticket = mod().playTicket(enemies, random);
    EXPECT_EQ(ticket.challenge, "mod") << c.rule;
    EXPECT_EQ(ticket.tournament, "mod") << c.rule;
    EXPECT_FALSE(ticket.tutorial || ticket.pvp || ticket.friendly) << c.rule;
    EXPECT_EQ(ticket.reward.money, c.coins) << c.rule;
    EXPECT_EQ(ticket.reward.gems, c.gems) << c.rule;
    EXPECT_EQ(ticket.reward.key, c.key) << c.rule;
    ASSERT_TRUE(ticket.enemy) << c.rule;
    EXPECT_EQ(ticket.enemy->id, enemies.enemyCreaturesList[c.position].id) << c.rule;
    // The level starts at 8 and grows by one per win, so 12 wins meet level 20.
    EXPECT_EQ(ticket.enemy->level, 8 + c.wins) << c.rule;
    // No draw may be left over, which means a ticket uses up all six.
    EXPECT_EQ(random.remaining(), 0u) << c.rule;
  }
  EXPECT_EQ(saves, 0);
}

TEST_F(ModChallengeTest, TrackTransitions) {
  struct Case {
    // In the track, -1 is a slot not opened yet, 0 the open one, 1 a loss and 2 a win.
    const char* rule;
    std::array<int, 5> before;
    int money;
    ResurrectionOutcome outcome;
    std::array<int, 5> after;
    int life;
  };
  // A resurrection costs 600 coins, uses up one canrise and gives back half of maxlife rounded
  // down: 455 / 2 = 227. The lost slot keeps its 1 and the next one opens; after the fifth there
  // is no next, so the five start over. With 599 coins nothing changes and nothing is saved.
  const Case cases[] = {
      {"599 coins are too few", {2, 2, 1, -1, -1}, 599, ResurrectionOutcome::NoMoney, {2, 2, 1, -1, -1}, 0},
      {"a loss in slot 4 opens slot 5", {2, 2, 2, 1, -1}, 600, ResurrectionOutcome::Done, {2, 2, 2, 1, 0}, 227},
      {"a loss in slot 5 starts a new five",
       {2, 1, 2, 2, 1},
       600,
       ResurrectionOutcome::NewFive,
       {0, -1, -1, -1, -1},
       227},
      {"a loss in slot 1 opens slot 2", {1, -1, -1, -1, -1}, 1000, ResurrectionOutcome::Done, {1, 0, -1, -1, -1}, 227},
  };
  for (const Case& c : cases) {
    saves = 0;
    // A default record has life 0, so the 227 below can come only from the call under test.
    track() = ModChallengeState{};
    track().winArr = c.before;
    track().maxlife = 455;
    track().baseCreature = "dog";
    track().dead = true;
    track().canrise = 2;
    parts.gameVars.money = c.money;
    EXPECT_EQ(mod().resurrect(), c.outcome) << c.rule;
    EXPECT_EQ(track().winArr, c.after) << c.rule;
    EXPECT_EQ(track().life, c.life) << c.rule;
    const bool done = c.outcome != ResurrectionOutcome::NoMoney;
    EXPECT_EQ(track().dead, !done) << c.rule;
    EXPECT_EQ(track().canrise, done ? 1 : 2) << c.rule;
    EXPECT_EQ(parts.gameVars.money, done ? c.money - 600 : c.money) << c.rule;
    EXPECT_EQ(saves, done ? 1 : 0) << c.rule;
    if (done) {
      // Read back from storage, this shows that the save came after the new life was set.
      EXPECT_EQ(saved()["life"], c.life) << c.rule;
    }
  }
}

TEST_F(ModChallengeTest, AWonFifthSlotStartsANewFiveOnce) {
  struct Case {
    const char* rule;
    std::array<int, 5> before;
    bool newFive;
  };
  // A 2 in the fifth slot starts the new five. A loss there is left for resurrect(), and a fresh
  // track has -1 there, so a second call after the restart changes nothing.
  const Case cases[] = {
      {"a won fifth slot", {2, 2, 1, 2, 2}, true},
      {"a lost fifth slot", {2, 2, 2, 2, 1}, false},
      {"a fresh track", {0, -1, -1, -1, -1}, false},
      {"the fourth won", {2, 2, 2, 2, 0}, false},
  };
  for (const Case& c : cases) {
    saves = 0;
    track().winArr = c.before;
    EXPECT_EQ(mod().startNewFiveAfterFifth(), c.newFive) << c.rule;
    const std::array<int, 5> after = c.newFive ? std::array<int, 5>{0, -1, -1, -1, -1} : c.before;
    EXPECT_EQ(track().winArr, after) << c.rule;
    EXPECT_EQ(saves, c.newFive ? 1 : 0) << c.rule;
  }
  // The result is the zero-based index of the last slot holding a 1 or 2; open and unopened slots
  // do not count, so a fresh track gives -1.
  EXPECT_EQ(ModChallenge::lastPlayedSlot({0, -1, -1, -1, -1}), -1);
  EXPECT_EQ(ModChallenge::lastPlayedSlot({1, 2, 0, -1, -1}), 1);
}

TEST_F(ModChallengeTest, AResetKeepsTheAllTimeRecordAndSavesNothing) {
  ModChallengeState& full = track();
  full.wins = 7;
  full.winArr = {2, 2, 1, -1, -1};
  full.maxlife = 500;
  full.baseCreature = "cat";
  full.skills = std::vector<int>(8, 0);
  full.name = "x";
  full.dead = true;
  full.canrise = 2;
  full.maxwins = 9;
  EXPECT_TRUE(mod().exists());
  // This is the challenge's own reset, which keeps maxwins; the reset() on the optional further
  // down removes the whole record.
  mod().reset();
  ModChallengeState empty;
  empty.maxwins = 9;
  EXPECT_EQ(track(), empty);
  EXPECT_FALSE(mod().exists());
  track().baseCreature = "dog";
  EXPECT_FALSE(mod().exists()) << "a base animal without genes is no creature";
  parts.gameVars.challenges.mod.reset();
  EXPECT_FALSE(mod().exists()) << "an old record without the mod challenge";
  EXPECT_EQ(saves, 0);
}

TEST_F(ModChallengeTest, CreationMixesTheLookAndGivesFullLife) {
  // Two head genes come first so that they compete for the same part of the look.
  const std::vector<int> genes = {indexOf("head2"), indexOf("head3"), 20, 21, 40, 41, 60, 61};
  // The number of draws left over is not checked here, so a generous supply of zeros is enough.
  std::vector<double> draws(64, 0.0);
  engine::ScriptedRandom random(draws);
  track().baseCreature = "dog";
  mod().create(dog, genes, random, *game._txt);
  EXPECT_EQ(saves, 1);
  const CreatureStats stats = modChallengeStats(dog, genes);
  EXPECT_EQ(track().life, stats.life);
  EXPECT_EQ(track().maxlife, stats.life);
  // Creation changes the dog object as well as the record: the dog itself now carries the mod
  // stats.
  EXPECT_EQ(dog.life, stats.life);
  EXPECT_EQ(track().skills, genes);
  EXPECT_FALSE(track().name.empty());
  ASSERT_TRUE(track().look);
  const std::vector<LookPart>& look = *track().look;
  // Parts 4 and 5 take the frames of parts 0 and 1 and carry a filter; part 6 is the head.
  EXPECT_EQ(look[4].frame, look[0].frame);
  EXPECT_EQ(look[5].frame, look[1].frame);
  EXPECT_TRUE(look[4].filter && look[5].filter);
  // The later head gene draws 0 and keeps the earlier one's frame.
  EXPECT_EQ(look[6].frame, dog.returnSkillById("head2")->look.frame);
  EXPECT_EQ(saved()["skills"], genes);
  EXPECT_EQ(saved()["maxlife"], stats.life);
}

TEST_F(ModChallengeTest, TheLookMix) {
  // head1 wears frame 0: the head stays at 0 and the fill then may set it.
  const int head1 = indexOf("head1");
  const int head2 = indexOf("head2");
  const int frame2 = dog.skills[static_cast<std::size_t>(head2)].look.frame;
  // Traced for the third row: 0.9 lets head1 replace head2, which puts the head back at 0; six
  // zeros pass over parts 0 to 5; 0.6 grants the head its chance and 0.0 picks frame 1; three
  // zeros pass over parts 7 to 9. That makes twelve draws. In the last row the head keeps a frame
  // other than 0, so nine parts ask for a chance and ten draws are enough.
  struct Case {
    const char* rule;
    std::vector<int> genes;
    std::vector<double> draws;
    int head;
  };
  // Draws: one per gene on a part already set, then for each of the ten parts at 0 a chance and maybe a frame.
  const Case cases[] = {
      {"a base gene leaves the part at 0, the fill skips it", {head1}, std::vector<double>(10, 0.0), 0},
      {"a base gene leaves the part at 0, the fill sets 3", {head1}, {0, 0, 0, 0, 0, 0, 0.9, 0.9, 0, 0, 0}, 3},
      {"a second head gene replaces the first at a draw above 0.5",
       {head2, head1},
       {0.9, 0, 0, 0, 0, 0, 0, 0.6, 0.0, 0, 0, 0},
       1},
      {"and keeps it at 0.5", {head2, head1}, {0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, frame2},
  };
  for (const Case& c : cases) {
    engine::ScriptedRandom random(c.draws);
    const std::vector<LookPart> look = ModChallenge::mixLook(dog, c.genes, random);
    EXPECT_EQ(look[6].frame, c.head) << c.rule;
    EXPECT_EQ(random.remaining(), 0u) << c.rule;
  }
}

TEST_F(ModChallengeTest, TheFirstAttackPairEndsTheHoldersTutorial) {
  ModGenePicks picks;
  picks.place(0, 1);
  // Slots 0 and 1 form the attack pair, and one of them alone does not count.
  EXPECT_FALSE(mod().attackPairPlaced(picks));
  picks.place(1, 2);
  EXPECT_TRUE(mod().attackPairPlaced(picks));
  EXPECT_TRUE(parts.gameVars.tutorial.modchallenge);
  // The tutorial flag set by the call before makes this one return false, so the pair is reported
  // and saved once.
  EXPECT_FALSE(mod().attackPairPlaced(picks));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(decodedEntry(storage, SaveRecord::mainEntry)["gameVars"]["tutorial"]["modchallenge"], true);
}

} // namespace
