/*
 * Tests the items used during a fight, the dealing of skills into slots, and the shop offers made
 * to a player low on life. Each test prepares a setup, has the fixture make an engine from it and
 * then calls that engine directly. Where chance decides, a scripted list of draws stands in for
 * the random stream, and the number left over shows how many were taken. Tests that need an open
 * turn first advance the fixture to it.
 */
#include "BattleTesting.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Three quarters of 100 is 75 and of 120 exactly 90. For 200 it would be 150, so the draw picks
// the power instead, from 90 at draw 0 to 99 at draw 0.999. Attacks 120 and 200 can both end at
// 90, which is why the check of leftover draws looks at the attack as well.
TEST(BattleItems, CurseLaysThreeQuartersOfTheAttackUpToNinety) {
  struct Case {
    double attack;
    double draw;
    double power;
  };
  const Case cases[] = {{100, 0.5, 75}, {120, 0.5, 90}, {200, 0, 90}, {200, 0.999, 99}};
  for (const Case& c : cases) {
    BattleFixture f;
    BattleSetup setup = f.cupSetup("europe1-1");
    setup.player.attack = c.attack;
    engine::ScriptedRandom draws{c.draw};
    BattleEngine& engine = f.make(setup, draws);
    engine.useShopItem("curse");
    // Stops here if nothing was laid, because the next lines index the first record.
    ASSERT_EQ(engine.enemyBuffs.size(), 1u);
    EXPECT_EQ(engine.enemyBuffs[0]->power, c.power) << "attack " << c.attack;
    EXPECT_EQ(engine.enemyBuffs[0]->type, "damage");
    EXPECT_EQ(engine.enemyBuffs[0]->time, 3);
    // A power of 90 or less draws nothing.
    EXPECT_EQ(draws.remaining(), c.power < 90 || c.attack == 120 ? 1u : 0u);
  }
}

// A fifth of 402 is 80 in whole numbers, and the draw adds up to a quarter of that: 80 + 0.999 x
// 20 gives 99 after rounding down. From 350 just 52 points fit below the maximum, and at 402 none
// do.
TEST(BattleItems, HealGivesAFifthAndAQuarterMoreAtMostCutAtTheMaximum) {
  struct Case {
    int life;
    double draw;
    int healed;
  };
  const Case cases[] = {{100, 0, 80}, {100, 0.999, 99}, {350, 0.999, 52}, {402, 0.5, 0}};
  for (const Case& c : cases) {
    BattleFixture f;
    BattleSetup setup = f.cupSetup("europe1-1");
    // The maximum and the current life are separate fields; the healing is measured from the
    // second and limited by the first.
    setup.player.life = 402;
    setup.playerLife = c.life;
    engine::ScriptedRandom draws{c.draw};
    BattleEngine& engine = f.make(setup, draws);
    engine.useShopItem("heal");
    EXPECT_EQ(engine.playerLife - c.life, c.healed) << "from " << c.life;
    EXPECT_LE(engine.playerLife, 402);
  }
}

TEST(BattleItems, BuffItemsLayTheirRecordsOnThePlayer) {
  struct Case {
    const char* item;
    const char* type;
    double power;
    int time;
  };
  const Case cases[] = {{"def_buff", "def", 0.6, 3}, {"bers_buff", "bers", 0, 2}, {"spike_buff", "spike", 0.7, 4}};
  for (const Case& c : cases) {
    BattleFixture f;
    // The list of draws is empty because these items lay fixed values.
    engine::ScriptedRandom none;
    BattleEngine& engine = f.make(f.cupSetup("europe1-1"), none);
    engine.useShopItem(c.item);
    ASSERT_EQ(engine.playerBuffs.size(), 1u);
    const RunningBuff& record = *engine.playerBuffs[0];
    EXPECT_EQ(record.bufftype, "buff");
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.power, c.power);
    EXPECT_EQ(record.time, c.time);
  }
}

// A refresh normally costs 3 mana. Energy still at 3 with nothing borrowed after each press shows
// that it was neither paid for nor lent.
TEST(BattleItems, RandomSkillsMakesTwoRefreshesFreeUntilTheNextTurn) {
  BattleFixture f;
  engine::Random logic(5);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  ASSERT_TRUE(f.openPlayerTurn());
  engine.useShopItem("random_skills");
  for (int refresh = 0; refresh < 2; ++refresh) {
    engine.pressRefresh();
    engine.releaseRefresh();
    EXPECT_EQ(engine.energy, 3);
    EXPECT_EQ(engine.borrowedEnergy, 0);
    // The refresh takes the input handlers off while it runs, so the next press has to wait until
    // they are back.
    ASSERT_TRUE(f.advanceUntil([&] { return engine.handlersAttached(); }));
  }
  // Using a slot ends the turn, and the usual price must be back when the player's next turn
  // opens.
  f.tap(0);
  ASSERT_TRUE(f.nextPlayerTurn());
  EXPECT_EQ(engine.refreshCost, 3);
}

TEST(BattleItems, ASlotBoughtInAModFightKeepsTheSixSlots) {
  BattleFixture f;
  engine::Random logic(5);
  BattleSetup setup = f.punchingBagSetup();
  setup.challenge = "mod";
  setup.skillSlots = 6;
  BattleEngine& engine = f.make(setup, logic);
  ASSERT_TRUE(f.openPlayerTurn());
  // The cat's count differs from the fight's six, so an engine that copied it here would end with
  // 4 slots.
  f.cat().skillSlots = 4;
  engine.useShopItem("slot");
  EXPECT_EQ(engine.skillSlots, 6);
  EXPECT_EQ(engine.skillsArr.size(), 6u);
  // The purchase takes the handlers off at once; they return as the clock advances.
  EXPECT_FALSE(engine.handlersAttached());
  EXPECT_TRUE(f.advanceUntil([&] { return engine.handlersAttached(); }));
}

// Each purchase reads the creature's count again: 4 is taken as it is, while 9 is cut to 6.
TEST(BattleItems, ASlotOutsideAModFightTakesTheCreaturesCountCappedAtSix) {
  BattleFixture f;
  engine::Random logic(5);
  BattleEngine& engine = f.make(f.punchingBagSetup(), logic);
  ASSERT_TRUE(f.openPlayerTurn());
  f.cat().skillSlots = 4;
  engine.useShopItem("slot");
  EXPECT_EQ(engine.skillSlots, 4);
  f.cat().skillSlots = 9;
  engine.useShopItem("slot");
  EXPECT_EQ(engine.skillSlots, 6);
  EXPECT_EQ(engine.skillsArr.size(), 6u);
}

// With no buffs running, cure must leave no record of its own on the player and give the view
// nothing to sweep away.
TEST(BattleItems, CureEndsOnlyDebuffs) {
  BattleFixture f;
  engine::ScriptedRandom none;
  BattleEngine& engine = f.make(f.cupSetup("europe1-1"), none);
  engine.useShopItem("cure");
  f.advance(1);
  EXPECT_TRUE(engine.playerBuffs.empty());
  EXPECT_TRUE(f.view.swept.empty());
}

TEST(SkillDeal, SlotZeroIsBasicAndTheRestComeFromThePool) {
  BattleFixture f;
  PlayableCreature& cat = f.cat();
  // Two enabled active genes, one upgraded twice: 1 + 3 + 5 + 4 = 13 entries.
  for (Gene& gene : cat.skills)
    gene.enabled = false;
  // Pointers are kept instead of copies because the dealt slots are later compared with the cat's
  // own genes by address.
  std::vector<Gene*> actives;
  for (Gene& gene : cat.skills)
    if (gene.action_type != "passive" && actives.size() < 2)
      actives.push_back(&gene);
  actives[0]->enabled = true;
  actives[1]->enabled = true;
  actives[1]->upgrade = 2;
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.skillSlots = 3;
  // Slot 0 the last basic skill; slot 1 the second entry (the upgraded gene); slot 2 the last (a basic skill).
  engine::ScriptedRandom draws{0.99, 1.5 / 13, 12.5 / 13};
  BattleEngine& engine = f.make(setup, draws);
  engine.setupSkillsRandomly();
  EXPECT_EQ(engine.skillsArr[0].skill, &cat.basicSkills[3]);
  EXPECT_EQ(engine.skillsArr[1].gene, actives[1]);
  EXPECT_EQ(engine.skillsArr[2].skill, &cat.basicSkills[3]);
  EXPECT_EQ(draws.remaining(), 0u);
}

TEST(SkillDeal, AModPoolKeepsActiveGenesByChanceAndChosenGenesFourTimes) {
  BattleFixture f;
  PlayableCreature& cat = f.cat();
  std::vector<int> actives;
  for (int i = 0; i < static_cast<int>(cat.skills.size()); ++i)
    if (cat.skills[i].action_type != "passive")
      actives.push_back(i);
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.challenge = "mod";
  setup.skillSlots = 2;
  setup.modSkills = {actives[2], 0};
  // No base gene kept (0.77 is not above 0.77): 9 + 4 entries; slot 1 takes the tenth, the chosen gene.
  std::vector<double> draws(actives.size(), 0.77);
  // After one draw for each active gene, slot 0 takes its basic skill with 0. For slot 1, 9.5 / 13
  // gives index 9, just past the nine skills and so the first copy of the chosen gene.
  draws.push_back(0);
  draws.push_back(9.5 / 13);
  engine::ScriptedRandom scripted(draws);
  BattleEngine& engine = f.make(setup, scripted);
  engine.setupSkillsRandomly();
  EXPECT_EQ(engine.skillsArr[1].gene, &cat.skills[actives[2]]);
  EXPECT_EQ(scripted.remaining(), 0u);
}

TEST(SkillDeal, ACreatureWithoutActiveGenesDrawsTheNineSkills) {
  BattleFixture f;
  // Switches the active genes off and leaves the passive ones as they were.
  for (Gene& gene : f.cat().skills)
    gene.enabled = gene.action_type == "passive" && gene.enabled;
  engine::Random logic(2);
  BattleSetup setup = f.cupSetup("europe1-1");
  setup.skillSlots = 6;
  BattleEngine& engine = f.make(setup, logic);
  std::set<std::string> seen;
  // With six slots, 200 deals fill 1200 places, ample for all nine skills to turn up, and the
  // fixed seed makes the run repeatable.
  for (int deal = 0; deal < 200; ++deal) {
    engine.setupSkillsRandomly();
    for (const DealtSkill& skill : engine.skillsArr) {
      ASSERT_NE(skill.skill, nullptr);
      seen.insert(skill.action_type());
    }
  }
  EXPECT_EQ(seen.size(), 9u);
}

TEST(LifeShare, OneHundredFortyOneOfTwoHundredOffersNoShopTip) {
  struct Case {
    int life;
    bool offered;
  };
  for (const Case c : {Case{141, false}, Case{140, true}}) {
    BattleFixture f;
    engine::Random logic(2);
    BattleSetup setup = f.punchingBagSetup();
    setup.player.life = 200;
    setup.playerLife = c.life;
    BattleEngine& engine = f.make(setup, logic);
    ASSERT_TRUE(f.openPlayerTurn());
    EXPECT_EQ(f.host.called("tip tut_lowHp_clickShop"), c.offered) << c.life;
    engine.onShopButtonTriggered();
    EXPECT_EQ(f.host.called("shop battle heal firstShop"), c.offered) << c.life;
  }
}

// Half life and 5000 money leave room for both offers. The healing offer comes first, and once its
// tutorial flag is set the next press opens the shop on the slot.
TEST(LifeShare, TheFirstShopOfferGoesBeforeTheSlotOffer) {
  BattleFixture f;
  engine::Random logic(2);
  BattleSetup setup = f.punchingBagSetup();
  setup.playerLife = setup.player.life / 2;
  f.host.vars.money = 5000;
  BattleEngine& engine = f.make(setup, logic);
  ASSERT_TRUE(f.openPlayerTurn());
  engine.onShopButtonTriggered();
  EXPECT_TRUE(f.host.called("shop battle heal firstShop"));
  f.host.vars.tutorial.firstShop = true;
  engine.onShopButtonTriggered();
  EXPECT_TRUE(f.host.called("shop lab slot slot"));
}

} // namespace
