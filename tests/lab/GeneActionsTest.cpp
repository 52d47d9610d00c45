/*
 * Checks the rules for mutating, upgrading and restyling a creature's genes without a lab scene,
 * then the step numbers of the lab tutorial. The fixture shares one creature, one purse and one
 * in-memory store: a test sets them up by hand, runs an action, and compares the outcome, the live
 * state and the stored JSON. GeneActions objects are built afresh for each call, so a result
 * carries over only through that shared state. The tutorial tests need no fixture, as LabTutorial
 * leaves its progress in the TutorialFlags it is given.
 */
#include "model/creatures/GeneActions.h"

#include "../save/SaveTesting.h"
#include "engine/core/MainLoop.h"
#include "game/Game.h"
#include "model/creatures/LabTutorial.h"

#include <gtest/gtest.h>

namespace {

constexpr double kNow = 1798761600000.0;

// The player's creatures and purse with a save record behind them: every save an action makes is counted and
// written, so the test reads what storage holds.
class GeneActionsTest : public testing::Test {
protected:
  GeneActionsTest() {
    record.load(storage, state);
    dog.level = 1;
  }

  // Returns a short-lived object that works on the fixture's own dog and gameVars. The callback
  // captures this and writes at once, so a refused action shows as saves staying at 0.
  GeneActions actions() {
    return GeneActions(dog, parts.gameVars, *game._txt, [this] {
      ++saves;
      record.writeFull(state, kNow);
    });
  }

  Gene& gene(const std::string& id) { return *dog.returnSkillById(id); }
  // The position in the live list also serves as the index into the stored "skills" array, so this
  // relies on both having the same order. An unknown id throws instead of giving an index that
  // would read the wrong gene.
  int indexOf(const std::string& id) const {
    for (std::size_t k = 0; k < dog.skills.size(); ++k)
      if (dog.skills[k].id == id)
        return static_cast<int>(k);
    throw std::runtime_error("no gene " + id);
  }
  nlohmann::json saved() { return decodedEntry(storage, SaveRecord::mainEntry); }
  nlohmann::json savedGene(const std::string& id) { return saved()["availableCreatures"][0]["skills"][indexOf(id)]; }
  int savedLook(const std::string& part) {
    // Kept in a local because the loop walks a part of it; looping straight over saved()[...]
    // could leave the range pointing into a destroyed temporary.
    const nlohmann::json record = saved();
    for (const auto& stored : record["availableCreatures"][0]["look"])
      if (stored["name"] == part)
        return stored["frame"];
    throw std::runtime_error("no look part " + part);
  }
  void enableAll() {
    for (Gene& g : dog.skills)
      g.enabled = true;
  }

  engine::MainLoop loop;
  Game game;
  SavedParts parts;
  // Members are initialised in declaration order, so parts has to stay above dog and state, which
  // are both taken from it.
  PlayableCreature& dog = parts.dog;
  SaveState state = parts.state();
  engine::MemoryStorage storage;
  SaveRecord record;
  int saves = 0;
};

TEST_F(GeneActionsTest, AFreeGeneMutatesWithNoGemsAndSavesOnce) {
  // The free path hangs on justAdded. The purse is empty here, so without the mark the mutation
  // could not be paid for.
  ASSERT_TRUE(gene("head2").justAdded);
  parts.gameVars.tutorial.lab_new = 2;
  const std::string oldName = dog.creatureName;

  const GeneActionResult result = actions().mutate("head2");

  EXPECT_EQ(result.outcome, GeneActionOutcome::Done);
  EXPECT_TRUE(result.tutorialStep);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(indexOf("head2"), 1);
  EXPECT_EQ(savedGene("head2")["enabled"], true);
  EXPECT_EQ(savedGene("head2")["justAdded"], false);
  EXPECT_EQ(savedLook("head"), 1);
  EXPECT_FALSE(dog.creatureName.empty());
  // Would differ if mutate changed the name after it had saved.
  EXPECT_EQ(saved()["availableCreatures"][0]["creatureName"], dog.creatureName);
  EXPECT_EQ(saved()["gameVars"]["tutorial"]["lab_new"], 3);
  EXPECT_EQ(saved()["gameVars"]["gems"], nlohmann::json::array({0, 0, 0, 0}));
}

TEST_F(GeneActionsTest, GemsEqualToTheCostsPayAndLeaveNothing) {
  // Puts each of the four kinds exactly on the border: the comparison must accept equal amounts,
  // and paying must bring each to 0.
  parts.gameVars.gems = gene("arm2").gene.cost;
  EXPECT_TRUE(actions().isAffordable(gene("arm2")));
  EXPECT_TRUE(actions().canMutate("attack"));

  EXPECT_EQ(actions().mutate("arm2").outcome, GeneActionOutcome::Done);

  EXPECT_EQ(saved()["gameVars"]["gems"], nlohmann::json::array({0, 0, 0, 0}));
  EXPECT_EQ(savedGene("arm2")["enabled"], true);
}

TEST_F(GeneActionsTest, OneGemShortRefusesAndSavesNothingButTakesTheTutorialStep) {
  std::array<int, 4> gems = gene("arm2").gene.cost;
  // The other three kinds still cover the cost exactly, so the refusal has to come from comparing
  // kind by kind, not from a total.
  gems[0] -= 1;
  parts.gameVars.gems = gems;
  parts.gameVars.tutorial.lab_mutate = 3;
  const std::vector<LookPart> look = dog.look;

  const GeneActionResult result = actions().mutate("arm2");

  EXPECT_EQ(result.outcome, GeneActionOutcome::NoGems);
  EXPECT_TRUE(result.tutorialStep);
  // The tutorial step ends in memory although the mutation is refused; no save follows it.
  EXPECT_EQ(parts.gameVars.tutorial.lab_mutate, -1);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(parts.gameVars.gems, gems);
  EXPECT_FALSE(gene("arm2").enabled);
  EXPECT_EQ(dog.look, look);
}

TEST_F(GeneActionsTest, AnUpgradePaysAddsOneAndPutsTheLookOn) {
  // An upgrade is offered only once the whole skill list is enabled, so the upgrade tests start
  // from here.
  enableAll();
  Gene& head3 = gene("head3");
  parts.gameVars.gems = {20, 20, 20, 20};
  ASSERT_TRUE(actions().upgradeOffered(head3));
  ASSERT_FALSE(actions().wearsLook(head3));

  EXPECT_EQ(actions().upgrade("head3").outcome, GeneActionOutcome::Done);

  EXPECT_EQ(saves, 1);
  EXPECT_EQ(savedGene("head3")["upgrade"], 1);
  EXPECT_EQ(savedLook("head"), head3.look.frame);
  const auto& cost = head3.gene.cost;
  EXPECT_EQ(saved()["gameVars"]["gems"],
            nlohmann::json::array({20 - cost[0], 20 - cost[1], 20 - cost[2], 20 - cost[3]}));
}

TEST_F(GeneActionsTest, AnUpgradeOneGemShortIsRefused) {
  enableAll();
  std::array<int, 4> gems = gene("head3").gene.cost;
  // Short in the last kind, where the mutation test is short in the first, so both ends of the
  // cost array are compared.
  gems[3] -= 1;
  parts.gameVars.gems = gems;
  EXPECT_EQ(actions().upgrade("head3").outcome, GeneActionOutcome::NoGems);
  EXPECT_EQ(gene("head3").upgrade, 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(GeneActionsTest, TheUpgradeOfferNeedsEveryGeneANonSpecialGeneAndRoom) {
  enableAll();
  Gene* special = nullptr;
  for (Gene& g : dog.skills)
    if (g.type == "special")
      special = &g;
  ASSERT_NE(special, nullptr);
  EXPECT_EQ(dog.skills.size(), 73u);
  EXPECT_FALSE(actions().upgradeOffered(*special));
  // Three upgrades are the limit: at 3 there is no room, at 2 one more is still offered.
  gene("head3").upgrade = 3;
  EXPECT_FALSE(actions().upgradeOffered(gene("head3")));
  gene("head3").upgrade = 2;
  EXPECT_TRUE(actions().upgradeOffered(gene("head3")));
  // A special gene can't be upgraded itself, yet it counts among the genes that must be enabled
  // before another one is offered an upgrade.
  special->enabled = false;
  EXPECT_FALSE(actions().upgradeOffered(gene("head3")));
}

TEST_F(GeneActionsTest, ALookChangeCostsOneHundredCoins) {
  gene("head3").enabled = true;
  parts.gameVars.money = 99;
  EXPECT_EQ(actions().changeLook("head3").outcome, GeneActionOutcome::NoMoney);
  EXPECT_EQ(parts.gameVars.money, 99);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(actions().wearsLook(gene("head3")));

  parts.gameVars.money = 100;
  EXPECT_EQ(actions().changeLook("head3").outcome, GeneActionOutcome::Done);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(saved()["gameVars"]["money"], 0);
  EXPECT_EQ(savedLook("head"), gene("head3").look.frame);
  EXPECT_TRUE(actions().wearsLook(gene("head3")));
  // Buying the look puts it on without counting as an upgrade.
  EXPECT_EQ(savedGene("head3")["upgrade"], 0);
}

TEST_F(GeneActionsTest, LevelGatesComeBeforePrerequisites) {
  auto firstOfLevel = [this](int level) -> Gene& {
    for (Gene& g : dog.skills)
      if (g.level == level && g.type != "special")
        return g;
    throw std::runtime_error("no gene of that level");
  };
  // With the prerequisites met, the creature's level is the one thing left that can lock a gene.
  enableAll();
  struct Case {
    const char* name;
    int geneLevel;
    int creatureLevel;
    bool locked;
    int restriction;
  };
  // A restriction names the creature level still to be reached, and 0 means none. A level 3 gene
  // opens at 6, so creature level 5 gives 6 and creature level 6 gives 0.
  const Case cases[] = {
      {"level 3 at creature level 5", 3, 5, true, 6},     {"level 3 at creature level 6", 3, 6, false, 0},
      {"level 4 at creature level 9", 4, 9, true, 10},    {"level 4 at creature level 10", 4, 10, false, 0},
      {"level 5 has no gate of its own", 5, 1, false, 0},
  };
  for (const Case& c : cases) {
    Gene& g = firstOfLevel(c.geneLevel);
    g.enabled = false;
    dog.level = c.creatureLevel;
    EXPECT_EQ(actions().isLocked(g), c.locked) << c.name;
    EXPECT_EQ(actions().levelRestriction(g), c.restriction) << c.name;
    // Enabled again because the gene of a later case may depend on this one.
    g.enabled = true;
  }
}

TEST_F(GeneActionsTest, AMissingPrerequisiteLocks) {
  // Above both level gates, 6 and 10, so what locks the gene here is its missing prerequisites.
  // Enabling the ids it lists is enough; theirs are not looked at.
  dog.level = 20;
  Gene& head3 = gene("head3");
  ASSERT_FALSE(head3.gene.dependence.empty());
  EXPECT_TRUE(actions().isLocked(head3));
  for (const std::string& id : head3.gene.dependence)
    gene(id).enabled = true;
  EXPECT_FALSE(actions().isLocked(head3));
}

TEST_F(GeneActionsTest, TheCanMutateTestCountsFreeGenesAndAffordableOpenOnes) {
  EXPECT_TRUE(actions().canMutate("attack")) << "the dog starts with head2 free";
  // The purse holds no gems, so once the free mark is gone nothing can be paid for and the answer
  // turns false.
  gene("head2").justAdded = false;
  EXPECT_FALSE(actions().canMutate());
  gene("onhead3").justAdded = true;
  EXPECT_TRUE(actions().canMutate());
  EXPECT_TRUE(actions().canMutate("support"));
  EXPECT_FALSE(actions().canMutate("attack"));
  gene("onhead3").enabled = true;
  gene("onhead3").justAdded = false;
  EXPECT_FALSE(actions().canMutate("support"));
}

TEST_F(GeneActionsTest, AnUnknownGeneIsAnError) {
  EXPECT_THROW(actions().mutate("head99"), std::invalid_argument);
}

TEST(LabTutorialTest, TheFirstVisitLetsOnlyHead2AndNoTabAnswer) {
  // Fresh flags stand at the first step. The calls below follow the visit in order: selecting a
  // gene moves lab_new to 2, mutating to 3, and play ends it with -1 and sets map_1 to 0.
  TutorialFlags flags;
  LabTutorial tutorial(flags);
  EXPECT_TRUE(tutorial.geneTapAllowed("head2"));
  EXPECT_FALSE(tutorial.geneTapAllowed("head3"));
  for (const char* tab : {"attack", "defence", "support", "special"})
    EXPECT_FALSE(tutorial.tabAllowed(tab)) << tab;
  EXPECT_TRUE(tutorial.onGeneSelected());
  EXPECT_EQ(flags.lab_new, 2);
  EXPECT_TRUE(tutorial.onMutate());
  EXPECT_EQ(flags.lab_new, 3);
  tutorial.onPlay();
  EXPECT_EQ(flags.lab_new, -1);
  EXPECT_EQ(flags.map_1, 0);
}

TEST(LabTutorialTest, StepsOfTheSecondVisit) {
  struct Case {
    const char* name;
    int labMutate;
    const char* tab;
    bool allowed;
    int after;
  };
  const Case cases[] = {
      {"attack at 0 is ignored", 0, "attack", false, 0},       {"support at 0 starts the step", 0, "support", true, 2},
      {"special at 1 starts the step", 1, "special", true, 2}, {"defence at 1 answers", 1, "defence", true, 1},
      {"support at 2 is ignored", 2, "support", false, 2},     {"done: every tab answers", -1, "attack", true, -1},
  };
  for (const Case& c : cases) {
    TutorialFlags flags;
    // The first visit has to be over, since while it runs no tab answers whatever lab_mutate says.
    flags.lab_new = -1;
    flags.lab_mutate = c.labMutate;
    LabTutorial tutorial(flags);
    EXPECT_EQ(tutorial.tabAllowed(c.tab), c.allowed) << c.name;
    // onTabChosen is called just for a tab that was allowed. Defence at 1 shows that an allowed
    // tab need not move the step: it stays 1.
    if (c.allowed)
      tutorial.onTabChosen(c.tab);
    EXPECT_EQ(flags.lab_mutate, c.after) << c.name;
  }
}

TEST(LabTutorialTest, BackSendsBothTutorialsToStepOneAndAChoiceEndsTheChain) {
  TutorialFlags flags;
  flags.lab_mutate = 3;
  LabTutorial tutorial(flags);
  tutorial.onGenesBack();
  EXPECT_EQ(flags.lab_new, 1);
  EXPECT_EQ(flags.lab_mutate, 1);
  // At step 1 head3 answers, while at the start of the first visit it did not.
  EXPECT_TRUE(tutorial.geneTapAllowed("head3"));
  tutorial.onCreatureChosen();
  EXPECT_TRUE(flags.comix);
  EXPECT_TRUE(flags.firstBattle);
  EXPECT_EQ(flags.lab_new, -1);
  EXPECT_EQ(flags.map_1, -1);
  EXPECT_EQ(flags.lab_mutate, -1);
  EXPECT_EQ(flags.map_2, -1);
}

} // namespace
