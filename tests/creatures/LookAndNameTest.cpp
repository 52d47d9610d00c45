/*
 * Checks how a creature's look changes, which genes enter the pool of active skills, and how names
 * are made from gene words. Look tests compare the frames of the parts in their fixed order. Name
 * tests replace chance with scripted draws: building the creature takes the first four, then
 * making a name takes one per base head word, a fallback pick for a list left empty, and one final
 * pick per list. Draws have to be pushed in that order, and a test can then check that none
 * remain.
 */
#include "CreatureTesting.h"
#include "texts/Text_eng.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<int> frames(const PlayableCreature& creature) {
  std::vector<int> list;
  for (const LookPart& part : creature.look)
    list.push_back(part.frame);
  return list;
}

TEST(Look, StartsWithTenPartsAtFrameZero) {
  engine::Random random;
  CatCreature cat(random);
  // The true flag belongs to leg2 and arm2, the limbs that copy leg1 and arm1.
  const std::vector<LookPart> expected = {
      {"leg1", 0, false},         {"arm1", 0, false},    {"tail", 0, false},
      {"body", 0, false},         {"leg2", 0, true},     {"arm2", 0, true},
      {"head", 0, false},         {"on_head", 0, false}, {"in_front_of_all", 0, false},
      {"above_of_all", 0, false},
  };
  EXPECT_EQ(cat.look, expected);
}

// Naming leg1 or arm1 sets its far limb as well; naming leg2, arm2 or an unknown part such as wing
// changes nothing.
TEST(Look, ChangeLookKeepsTheFarLimbsOnTheNearOnes) {
  struct Case {
    const char* part;
    int frame;
    std::vector<int> frames; // leg1 arm1 tail body leg2 arm2 head on_head in_front_of_all above_of_all
  };
  const Case cases[] = {
      {"leg1", 3, {3, 0, 0, 0, 3, 0, 0, 0, 0, 0}},    {"leg2", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"arm1", 3, {0, 3, 0, 0, 0, 3, 0, 0, 0, 0}},    {"arm2", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"on_head", 4, {0, 0, 0, 0, 0, 0, 0, 4, 0, 0}}, {"wing", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    engine::Random random;
    DogCreature dog(random);
    dog.changeLook(c.part, c.frame);
    EXPECT_EQ(frames(dog), c.frames) << c.part;
  }
}

TEST(Look, AShortRestoredLookKeepsWhatItHas) {
  engine::Random random;
  RatCreature rat(random);
  // Leaves leg1, arm1 and tail, so the far limbs are absent. Both calls must work on what is there
  // without adding parts, which gives 4, 2, 0.
  rat.look.resize(3);
  rat.changeLook("arm1", 2);
  rat.setupLook({{"leg1", 4, false}});
  EXPECT_EQ(frames(rat), (std::vector<int>{4, 2, 0}));
}

// The limb copy comes last and wins over the given values: the look 1 to 10 gives leg2 the 1 of
// leg1 and arm2 the 2 of arm1, not 5 and 6.
TEST(Look, SetupLookCopiesFramesByPositionThenTheLimbs) {
  struct Case {
    const char* rule;
    std::vector<int> given;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"a full look", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 1, 2, 7, 8, 9, 10}},
      {"a short look changes only its parts", {5, 6, 7}, {5, 6, 7, 0, 5, 6, 0, 0, 0, 0}},
      {"a look of more than ten parts gives its first ten",
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9, 9},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    engine::Random random;
    TurtleCreature turtle(random);
    // The given names match no part and the flags are false, so the checks on leg2 below show that
    // names and flags are not taken over.
    std::vector<LookPart> given;
    for (int frame : c.given)
      given.push_back({"ignored", frame, false});
    turtle.setupLook(given);
    EXPECT_EQ(frames(turtle), c.frames) << c.rule;
    EXPECT_EQ(turtle.look[4].name, "leg2") << c.rule;
    EXPECT_TRUE(turtle.look[4].filter) << c.rule;
  }
}

TEST(Skills, PoolRepeatsEachEnabledActiveGeneOncePlusItsUpgrades) {
  engine::Random random;
  DogCreature dog(random);
  EXPECT_TRUE(dog.returnEnabledActiveSkills().empty());
  // head2 gives 1 + 2 entries and arm2 gives 1 + 1. leg2 and head9 are enabled yet give none, and
  // tail3 has upgrades but is not enabled.
  enable(dog, {"head2", "arm2", "leg2", "head9"});
  geneOf(dog, "head2").upgrade = 2;
  geneOf(dog, "arm2").upgrade = 1;
  geneOf(dog, "tail3").upgrade = 3;
  Gene* head2 = &geneOf(dog, "head2");
  Gene* arm2 = &geneOf(dog, "arm2");
  EXPECT_EQ(dog.returnEnabledActiveSkills(), (std::vector<Gene*>{head2, head2, head2, arm2, arm2}));
}

TEST(Skills, ReturnSkillByIdFindsTheRow) {
  engine::Random random;
  TurtleCreature turtle(random);
  // Comparing addresses shows that the result is the creature's own row, not a copy.
  EXPECT_EQ(turtle.returnSkillById("head6"), &turtle.skills[5]);
  EXPECT_EQ(turtle.returnSkillById("head10"), nullptr);
  EXPECT_EQ(turtle.returnSkillById(""), nullptr);
}

// Every creature object draws its four poison powers first.
engine::ScriptedRandom poisonDraws() {
  return engine::ScriptedRandom{0.0, 0.0, 0.0, 0.0};
}

class Names : public testing::Test {
protected:
  // The table the game starts with.
  std::unique_ptr<Text> txt = std::make_unique<Text_eng>();

  // Finds the pair under the gene's name plus _name, for example rat_head_basic_name for the rat's
  // head1. An unknown id throws, so it cannot pass for a gene without words.
  const WordPair& words(const PlayableCreature& creature, const std::string& id) {
    for (const Gene& gene : creature.skills)
      if (gene.id == id)
        return txt->words(gene.gene.name + "_name");
    throw std::runtime_error("no gene " + id);
  }

  // A gene other than the base head whose first list holds at least two different words.
  const Gene& geneWithWords(const PlayableCreature& creature) {
    for (const Gene& gene : creature.skills) {
      const WordPair& pair = txt->words(gene.gene.name + "_name");
      // The front word and the middle word must differ, because the tests tell a draw of 0.0 from
      // one of 0.5 by the word it picks.
      if (gene.id != "head1" && pair[0].size() >= 2 && pair[0].front() != pair[0][pair[0].size() / 2] &&
          !pair[1].empty())
        return gene;
    }
    throw std::runtime_error("no gene with words");
  }
};

// The base head's words each join with probability 0.3; an empty list then takes one of them.
TEST_F(Names, BaseGenesAloneGiveTwoBaseHeadWords) {
  for (const char* kind : playableKinds) {
    engine::ScriptedRandom draws = poisonDraws();
    auto creature = makeCreature(kind, draws);
    const WordPair& head = words(*creature, "head1");
    ASSERT_FALSE(head[0].empty()) << kind;
    ASSERT_FALSE(head[1].empty()) << kind;
    // A word joins when its draw is above 0.7, so 0.7 itself is the edge that still leaves it out,
    // and both lists end up empty.
    for (std::size_t k = 0; k < head[0].size() + head[1].size(); ++k)
      draws.push(0.7);
    draws.push(0.999); // fallback pick of the first list
    draws.push(0.0);   // fallback pick of the second list
    // Each list now holds one word, yet a final pick is still drawn for it; the value cannot
    // matter.
    draws.push(0.5);
    draws.push(0.5);
    EXPECT_EQ(creature->generateName(*txt), head[0].back() + " " + head[1].front()) << kind;
    EXPECT_EQ(creature->getCreatureName(), head[0].back() + " " + head[1].front());
    EXPECT_EQ(draws.remaining(), 0u) << kind;
  }
}

TEST_F(Names, KeptHeadWordsAreChosenUniformly) {
  engine::ScriptedRandom draws = poisonDraws();
  DogCreature dog(draws);
  const WordPair& head = words(dog, "head1");
  // Keeps the first two words: 0.71 passes and 0.1 does not. Neither list ends up empty, so no
  // fallback draws are scripted.
  for (std::size_t k = 0; k < head[0].size(); ++k)
    draws.push(k < 2 ? 0.71 : 0.1);
  for (std::size_t k = 0; k < head[1].size(); ++k)
    draws.push(k == head[1].size() - 1 ? 0.9 : 0.0);
  draws.push(0.5); // second of the two kept first words
  draws.push(0.0);
  EXPECT_EQ(dog.generateName(*txt), head[0][1] + " " + head[1].back());
  EXPECT_EQ(draws.remaining(), 0u);
}

TEST_F(Names, OnlyEnabledWornGenesGiveWords) {
  engine::ScriptedRandom draws = poisonDraws();
  DogCreature dog(draws);
  const Gene& gene = geneWithWords(dog);
  const WordPair& own = words(dog, gene.id);
  const WordPair& head = words(dog, "head1");
  // The base head words are drawn for again with each name, worn gene or not, so both halves of
  // the test need their own run of zeros.
  auto dropHeadWords = [&] {
    for (std::size_t k = 0; k < head[0].size() + head[1].size(); ++k)
      draws.push(0.0);
  };
  geneOf(dog, gene.id).enabled = true;
  dropHeadWords();
  // Two fallback picks, then one final pick per list.
  for (double draw : {0.0, 0.0, 0.5, 0.0})
    draws.push(draw);
  EXPECT_EQ(dog.generateName(*txt), head[0].front() + " " + head[1].front()) << "enabled, not worn";

  // Wearing the gene puts its words in the lists without a draw, so no fallback is needed and just
  // the two final picks remain.
  dog.changeLook(gene.look.name, gene.look.frame);
  dropHeadWords();
  for (double draw : {0.0, 0.0})
    draws.push(draw);
  EXPECT_EQ(dog.generateName(*txt), own[0].front() + " " + own[1].front()) << "enabled and worn";
  EXPECT_EQ(draws.remaining(), 0u);
}

TEST_F(Names, ChosenRowsCountOnceAndLeaveTheNameAlone) {
  engine::ScriptedRandom draws = poisonDraws();
  CatCreature cat(draws);
  const Gene& gene = geneWithWords(cat);
  // The gene is a reference into skills, whose elements are contiguous, so the pointer difference
  // is its row number.
  const int row = static_cast<int>(&gene - cat.skills.data());
  const WordPair& own = words(cat, gene.id);
  const WordPair& head = words(cat, "head1");
  cat.creatureName = "Kept Name";
  for (std::size_t k = 0; k < head[0].size() + head[1].size(); ++k)
    draws.push(0.0);
  // Tells one count from two: with words A and B, 0.5 picks index 1, which is B, while a doubled
  // list A B A B would give index 2, which is A.
  draws.push(0.5);
  draws.push(0.0);
  // Row 0 is head1, which brings in the base head draws scripted above.
  EXPECT_EQ(cat.returnGenerateNameFromSkillsNoArray({row, row, 0}, *txt),
            own[0][own[0].size() / 2] + " " + own[1].front());
  EXPECT_EQ(cat.creatureName, "Kept Name");
  EXPECT_EQ(draws.remaining(), 0u);
}

// A translation may hold an empty base head pair: the name goes without the missing word instead of failing.
TEST_F(Names, AnEmptyBaseHeadListGivesNoWordInsteadOfACrash) {
  struct EmptyHeadText : Text {
    EmptyHeadText() { txts["rat_head_basic_name"] = WordPair{std::vector<std::string>{}, {"Fang"}}; }
  };
  // Replaces the table for this test alone, since gtest builds a fresh fixture for each one.
  txt = std::make_unique<EmptyHeadText>();
  engine::ScriptedRandom draws = poisonDraws();
  RatCreature rat(draws);
  draws.push(0.0);
  draws.push(0.0);
  draws.push(0.0);
  // No space is left where the first word would stand.
  EXPECT_EQ(rat.generateName(*txt), "Fang");
}

} // namespace
