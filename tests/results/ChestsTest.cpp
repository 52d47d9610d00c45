/*
 * Checks how the key of a won fight becomes reward chests: which pool a ticket leads to, how
 * scripted draws order it, what an opened chest gives and when a second may be opened. The full
 * path builds a world and a Chests, books the fight, deals and then opens; cases about a single
 * reward call the granting method directly. Draws are used in scripted order, so a test pushes
 * further ones before the step that needs them. StoredWorld reads the save back, which tells a
 * saved change from one made only in memory.
 */
#include "ResultsTesting.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

FightTicket keyTicket(const std::string& cup = "europe1", int money = 200) {
  FightTicket ticket;
  ticket.tournament = cup;
  ticket.reward = {money, {0, 0, 0, 0}, true};
  return ticket;
}

// The results of a won fight with the key and its chests, with the draws scripted.
struct Chests {
  // The world must outlive this object, because the context's save callback captures the world's
  // pointer. The fighter is the cat unless a test names another.
  Chests(ResultsWorld& world, FightTicket ticket, std::initializer_list<double> draws, const std::string& who = "cat")
      : random(draws), results(std::move(ticket), world.context(who, random)), chests(results) {}
  // Members are built in this order: results takes random through the context, and chests is built
  // over results. Placed below results, random would be handed out before it is built.
  engine::ScriptedRandom random;
  FightResults results;
  RewardChests chests;
};

std::vector<std::string> kinds(const RewardChests& chests) {
  std::vector<std::string> dealt;
  for (const Chest& chest : chests.chests())
    dealt.push_back(chest.reward);
  return dealt;
}

// Every gene of every creature enabled, so none is left to give.
void enableAll(ResultsWorld& world) {
  // The cast to a reference throws std::bad_cast for a row that is not playable; ResultsWorld
  // registers playable creatures only.
  for (CreatureEntry& row : world.registry)
    for (Gene& gene : dynamic_cast<PlayableCreature&>(*row.inst).skills)
      gene.enabled = true;
}

int justAdded(PlayableCreature& creature) {
  return static_cast<int>(
      std::count_if(creature.skills.begin(), creature.skills.end(), [](const Gene& g) { return g.justAdded; }));
}

TEST(ChestPools, FollowTheKindOfFight) {
  struct Case {
    const char* rule;
    FightTicket ticket;
    bool wasCompleted;
    std::vector<std::string> pool;
  };
  FightTicket tutorial;
  tutorial.tutorial = true;
  FightTicket pvp;
  pvp.pvp = true;
  FightTicket rankup;
  rankup.challenge = "rankup";
  FightTicket mod;
  mod.challenge = "mod";
  // Order counts here, since the vectors are compared place by place. For a cup's final, an
  // earlier completion turns money into moneyNoGene and the gene into a second item; the mod
  // challenge keeps its pool even when completion is passed as true.
  const Case cases[] = {
      {"the tutorial: one gene", tutorial, false, {"gene"}},
      {"PvP", pvp, false, {"shopItem", "gene", "battery"}},
      {"the rank ladder", rankup, false, {"shopItem", "gene", "battery"}},
      {"the mod challenge", mod, true, {"shopItem", "gene", "battery"}},
      {"a completed cup's final", keyTicket(), true, {"shopItem", "moneyNoGene", "shopItem"}},
      {"a cup's first final", keyTicket(), false, {"shopItem", "money", "gene"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RewardChests::pool(c.ticket, c.wasCompleted), c.pool) << c.rule;
}

TEST(ChestDeal, HoldsThePoolInADrawnOrderFixedBeforeThePick) {
  ResultsWorld world;
  // The draws fit picking from what is left of the pool: 0.9 of three entries is 2.7, so index 2,
  // the gene; then 0.0 takes the first remaining entry twice, the shop item and the money.
  Chests c(world, keyTicket(), {0.9, 0.0, 0.0});
  c.results.book({true, 50, 0, 500, 1});
  c.chests.deal();
  EXPECT_EQ(kinds(c.chests), (std::vector<std::string>{"gene", "shopItem", "money"}));
  // Dealing again must leave the three chests as they are, and the script holds no draws for a
  // second deal.
  c.chests.deal();
  EXPECT_EQ(c.chests.chests().size(), 3u);
  // A shop item: its kind and count.
  c.random.push(0.0);
  c.random.push(0.0);
  ASSERT_TRUE(c.chests.open(1, false));
  EXPECT_EQ(kinds(c.chests), (std::vector<std::string>{"gene", "shopItem", "money"}));
  EXPECT_EQ(world.items["def_buff"].num, 2);
}

TEST(ChestDeal, ACompletedCupsFinalHoldsTwoItemsAndCoinsWithoutAGene) {
  ResultsWorld world;
  CupLevel& cup = *std::get<CupLevel*>(world.creature("cat").worldCup.getTournamentById("europe1"));
  // Set before Chests is built, so the results start from a cup that is already completed.
  cup.completed = true;
  Chests c(world, keyTicket(), {0.5, 0.5, 0.5});
  c.results.book({true, 50, 0, 500, 1});
  c.chests.deal();
  std::vector<std::string> dealt = kinds(c.chests);
  // Sorted because only the contents matter here, not where the draws of 0.5 place them.
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<std::string>{"moneyNoGene", "shopItem", "shopItem"}));
}

TEST(TutorialChest, GivesTheDogsSecondGeneAndMakesNoOffer) {
  ResultsWorld world;
  FightTicket ticket;
  ticket.tutorial = true;
  ticket.reward.key = true;
  // Cleared first, so that the flag found set after the opening can only come from the chest.
  world.creature("dog").skills[1].justAdded = false;
  Chests c(world, ticket, {0.0, 0.0}, "dog");
  c.results.book({true, 50, 0, 500, 1});
  c.chests.deal();
  ASSERT_EQ(c.chests.chests().size(), 1u);
  EXPECT_EQ(c.chests.chests()[0].no, 1);
  // The single chest carries number 1, so 0 is refused although it is the chest's index in the
  // vector.
  EXPECT_FALSE(c.chests.open(0, true));
  const std::optional<ChestOpening> opening = c.chests.open(1, true);
  ASSERT_TRUE(opening);
  EXPECT_FALSE(opening->offerOpenMore);
  EXPECT_DOUBLE_EQ(opening->labAfter, 3);
  EXPECT_FALSE(c.chests.rewardOpenedMore());
  PlayableCreature& dog = world.creature("dog");
  EXPECT_TRUE(dog.skills[1].justAdded);
  EXPECT_EQ(justAdded(dog), 1);
  EXPECT_TRUE(world.gameVars.tutorial.comix);
  EXPECT_TRUE(world.gameVars.tutorial.firstBattle);
  // Read into a separate world, so the checks below fail if the gene or the tutorial flags were
  // changed without a save.
  StoredWorld stored(world.storage);
  EXPECT_TRUE(stored.creature("dog").skills[1].justAdded);
  EXPECT_TRUE(stored.gameVars.tutorial.comix);
  EXPECT_TRUE(stored.gameVars.tutorial.firstBattle);
}

TEST(GeneReward, GivesOnlyGenesWhoseTierAndPrerequisitesAreOpen) {
  ResultsWorld world;
  PlayableCreature& cat = world.creature("cat");
  struct Case {
    const char* rule;
    std::function<bool(const Gene&)> pick;
    std::function<void(PlayableCreature&, Gene&)> prepare;
    bool eligible;
  };
  // Leaves out special genes, which are refused by a rule of their own and would hide the tier's
  // answer.
  auto tier = [](int level) { return [level](const Gene& g) { return g.level == level && g.type != "special"; }; };
  auto enableDependences = [](PlayableCreature& creature, Gene& gene) {
    for (const std::string& id : gene.gene.dependence)
      creature.returnSkillById(id)->enabled = true;
  };
  // The tier cases enable the prerequisites first, so the level alone decides: tier 3 opens at 6
  // and tier 4 at 10. The prerequisite case picks a gene of tier 2 or lower, so that those level
  // limits cannot be the cause of the refusal.
  const Case cases[] = {
      {"an enabled gene", tier(1), [](PlayableCreature&, Gene& g) { g.enabled = true; }, false},
      {"a gene already free", tier(1),
       [&](PlayableCreature& c, Gene& g) {
         enableDependences(c, g);
         g.justAdded = true;
       },
       false},
      {"a special gene", [](const Gene& g) { return g.type == "special"; }, enableDependences, false},
      {"a gene whose prerequisites are not all enabled",
       [](const Gene& g) { return !g.gene.dependence.empty() && g.level <= 2; }, [](PlayableCreature&, Gene&) {},
       false},
      {"a tier-3 gene below level 6", tier(3),
       [&](PlayableCreature& c, Gene& g) {
         enableDependences(c, g);
         c.level = 5;
       },
       false},
      {"a tier-3 gene at level 6", tier(3),
       [&](PlayableCreature& c, Gene& g) {
         enableDependences(c, g);
         c.level = 6;
       },
       true},
      {"a tier-4 gene below level 10", tier(4),
       [&](PlayableCreature& c, Gene& g) {
         enableDependences(c, g);
         c.level = 9;
       },
       false},
      {"a tier-4 gene at level 10", tier(4),
       [&](PlayableCreature& c, Gene& g) {
         enableDependences(c, g);
         c.level = 10;
       },
       true},
  };
  for (const Case& c : cases) {
    // A new world for each case, since prepare changes the creature's genes and level.
    ResultsWorld fresh;
    PlayableCreature& creature = fresh.creature("cat");
    auto gene = std::find_if(creature.skills.begin(), creature.skills.end(), c.pick);
    ASSERT_NE(gene, creature.skills.end()) << c.rule;
    c.prepare(creature, *gene);
    EXPECT_EQ(RewardChests::eligible(creature, *gene), c.eligible) << c.rule;
  }
  EXPECT_FALSE(cat.skills.empty());
}

TEST(GeneReward, WithNoGeneLeftGivesAShopItemAndNeverATurtleGene) {
  ResultsWorld world;
  enableAll(world);
  // Index 3 is the turtle in the order ResultsWorld registers its creatures. It is made available
  // so that being locked is not what keeps its genes out.
  world.registry[3].available = true;
  PlayableCreature& turtle = world.creature("turtle");
  // Turtle genes without prerequisites are now the only ones not enabled, so a reward that
  // considered the turtle would have them to choose from.
  for (Gene& gene : turtle.skills)
    gene.enabled = gene.gene.dependence.empty() ? false : true;
  Chests c(world, keyTicket(), {0.999, 0.0, 0.0});
  c.results.book({true, 50, 0, 500, 1});
  c.chests.deal();
  ASSERT_EQ(c.chests.chests()[0].reward, "gene");
  // With no gene to give, these two draws become the kind and the count of the item instead.
  c.random.push(0.0);
  c.random.push(0.0);
  ASSERT_TRUE(c.chests.open(0, false));
  const ChestGrant& grant = c.chests.chests()[0].grant;
  EXPECT_FALSE(grant.gene);
  ASSERT_TRUE(grant.item);
  EXPECT_EQ(grant.item->id, "def_buff");
  EXPECT_EQ(justAdded(turtle), 0);
}

TEST(GeneReward, TheFightingCreaturesOwnGeneShowsItsIconAnOthersItsOwner) {
  ResultsWorld world;
  Chests c(world, keyTicket(), {0.0, 0.0, 0.0});
  ChestGrant own;
  c.random.push(0.0);
  ASSERT_TRUE(c.chests.addGeneReward("current", own));
  EXPECT_EQ(own.gene->creature, &world.creature("cat"));
  EXPECT_EQ(own.gene->iconFrame, own.gene->creature->skills[own.gene->position].gene.icon);
  ChestGrant other;
  c.random.push(0.0);
  ASSERT_TRUE(c.chests.addGeneReward("notCurrent", other));
  // The dog is the only other available creature while the cat fights; the rat and the turtle
  // start locked.
  EXPECT_EQ(other.gene->creature, &world.creature("dog"));
  EXPECT_EQ(other.gene->iconFrame, "dog");
  EXPECT_EQ(world.saves, 2);
}

TEST(ItemReward, ABatteryComesAloneAndItemsTwoToFive) {
  struct Case {
    const char* rule;
    // With -1 the kind is drawn; 6 forces the battery, even with a kind draw of 0.0 that would
    // otherwise give def_buff.
    int exactItem;
    double kind;
    // The counts fit 2 plus the whole part of four times the draw: 0.5 gives 4, and 0.999 gives
    // 3.996, so 5. A battery adds 1 whatever the draw.
    double count;
    const char* id;
    int added;
    const char* frame;
  };
  // clang-format off
  const Case cases[] = {
      {"the lowest count",           -1, 0.0,   0.0,   "def_buff",      2, "0"},
      {"the highest count",          -1, 0.5,   0.999, "curse",         5, "3"},
      {"the refresh item",           -1, 0.8,   0.5,   "random_skills", 4, "slot"},
      {"a drawn battery",            -1, 0.999, 0.999, "battery",       1, "battery"},
      {"a battery chest",            6,  0.0,   0.999, "battery",       1, "battery"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ResultsWorld world;
    Chests chests(world, keyTicket(), {c.kind, c.count});
    ChestGrant grant;
    chests.chests.addShopItemReward(grant, c.exactItem);
    EXPECT_EQ(grant.item->id, c.id) << c.rule;
    EXPECT_EQ(grant.item->count, c.added) << c.rule;
    EXPECT_EQ(grant.item->frame, c.frame) << c.rule;
    EXPECT_EQ(world.items[c.id].num, c.added) << c.rule;
    EXPECT_EQ(StoredWorld(world.storage).items[c.id].num, c.added) << c.rule;
  }
}

TEST(MoneyReward, PaysItsRangeAndOutsideEuropeNeverTheFightersGene) {
  struct Case {
    const char* cup;
    // The sums fit 201 plus the whole part of a hundred times the draw: 0.5 gives 251, and 0.999
    // gives 99.9, so 300.
    double coins;
    // A draw of 0.5 brings no gene and 0.9 brings one.
    double geneChance;
    int paid;
    bool gene;
    const char* owner;
  };
  const Case cases[] = {
      {"europe1", 0.0, 0.5, 201, false, ""},
      {"europe1", 0.999, 0.9, 300, true, "cat"},
      {"asia2", 0.5, 0.9, 251, true, "dog"},
  };
  for (const Case& c : cases) {
    ResultsWorld world;
    Chests chests(world, keyTicket(c.cup), {c.coins, c.geneChance, 0.0});
    ChestGrant grant;
    chests.chests.addMoneyReward(grant);
    EXPECT_EQ(grant.coins, c.paid) << c.cup;
    EXPECT_EQ(world.gameVars.money, c.paid) << c.cup;
    ASSERT_EQ(grant.gene.has_value(), c.gene) << c.cup;
    if (c.gene) {
      EXPECT_EQ(grant.gene->creature, &world.creature(c.owner)) << c.cup;
    }
  }
}

TEST(OpenMore, IsOfferedOnceAndOpensExactlyOneMoreUnopenedChest) {
  ResultsWorld world;
  Chests c(world, keyTicket(), {0.0, 0.0, 0.0});
  c.results.book({true, 50, 0, 500, 1});
  c.chests.deal();
  for (int i = 0; i < 6; ++i)
    c.random.push(0.3);
  const std::optional<ChestOpening> first = c.chests.open(0, true);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->offerOpenMore);
  EXPECT_DOUBLE_EQ(first->labAfter, 3);
  EXPECT_TRUE(c.chests.rewardOpenedMore());
  // Accepting the offer is not enough: the other chests stay closed until openMoreComplete is
  // called.
  EXPECT_FALSE(c.chests.open(1, true));
  c.chests.openMoreComplete();
  EXPECT_FALSE(c.chests.open(0, true));
  const std::optional<ChestOpening> second = c.chests.open(2, true);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->offerOpenMore);
  EXPECT_DOUBLE_EQ(second->labAfter, 1);
  EXPECT_FALSE(c.chests.open(1, true));
  // A repeated completion must not grant a third opening.
  c.chests.openMoreComplete();
  EXPECT_FALSE(c.chests.open(0, true));
  EXPECT_FALSE(c.chests.open(2, true));
}

TEST(OpenMore, WithoutAReadyVideoTheLabShowsAfterASecondAndNoSecondChest) {
  ResultsWorld world;
  // The zeros deal the pool in its own order, so chest 0 is a shop item, and the two draws of 0.3
  // are its kind and count.
  Chests c(world, keyTicket(), {0.0, 0.0, 0.0, 0.3, 0.3});
  c.results.book({true, 50, 0, 500, 1});
  c.chests.deal();
  const std::optional<ChestOpening> opening = c.chests.open(0, false);
  ASSERT_TRUE(opening);
  EXPECT_FALSE(opening->offerOpenMore);
  EXPECT_DOUBLE_EQ(opening->labAfter, 1);
  EXPECT_FALSE(c.chests.rewardOpenedMore());
  EXPECT_FALSE(c.chests.open(1, false));
  // A video that becomes ready after the opening does not bring the choice back.
  EXPECT_FALSE(c.chests.open(2, true));
}

} // namespace
