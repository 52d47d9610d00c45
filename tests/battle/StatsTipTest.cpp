/*
 * Checks the wording of the stats tip for a fighter and the buffs running on it. A helper turns
 * short buff descriptions into a buff list and calls the tip builder with English texts. One test
 * compares the whole body for a level 7 fighter, a table then varies defence, crit and buffs and
 * looks for a single line, and the last test covers the title.
 */
#include "battle/StatsTip.h"

#include "texts/Text_eng.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Buff {
  const char* bufftype;
  const char* type;
  double power;
};

// The English texts are built once and shared by all calls. Each buff gets id 0 and time 2, so a
// case differs only by kind, type and power.
StatsTip tipOf(const Fighter& side, std::initializer_list<Buff> running, bool noLevel = false) {
  static const Text_eng english;
  BuffList buffs;
  for (const Buff& b : running)
    buffs.push_back(std::make_shared<RunningBuff>(RunningBuff{0, b.bufftype, b.type, b.power, 2, {}}));
  return statsTip(side, buffs, noLevel, [](const std::string& key) { return english.text(key); });
}

Fighter levelSeven() {
  Fighter side;
  side.level = 7;
  side.attack = 58;
  // Defence is shown as its complement: 0.85 reads as 15%.
  side.defence = 0.85;
  side.crit = 0.05;
  side.evasion = 0.03;
  side.heal = 25;
  return side;
}

} // namespace

TEST(StatsTip, TheWorkedExample) {
  const StatsTip tip = tipOf(levelSeven(), {});
  EXPECT_EQ(tip.title, "Level: 7");
  EXPECT_EQ(tip.body, "Attack: 58\nDefense: 15%\nCrit chance: 5%\nEvasion: 3%\nHealing: 25");
}

TEST(StatsTip, LinesByBuffs) {
  struct Case {
    const char* name;
    double defence;
    double crit;
    std::initializer_list<Buff> buffs;
    const char* line;
  };
  // The first two rows pin truncation: (1 - 0.9) * 100 comes out just under 10 in doubles and
  // shows 9, and 0.29 * 100 just under 29 shows 28. Berserk adds 125% attack and takes 100%
  // defence although its power is 0, and other buffs sum with it: 125 + 30 = 155 and -100 + 60 =
  // -40.
  const Case cases[] = {
      {"defence 0.9 shows 9%", 0.9, 0.05, {}, "Defense: 9%\n"},
      {"crit 0.29 shows 28%", 0.85, 0.29, {}, "Crit chance: 28%\n"},
      {"a defence buff adds its share", 0.85, 0.05, {{"buff", "def", 0.4}}, "Defense: 15% (+40%)\n"},
      {"defence buffs stop at 95%", 0.85, 0.05, {{"buff", "def", 0.6}, {"buff", "def", 0.6}}, "Defense: 15% (+95%)\n"},
      {"berserk takes the defence", 0.85, 0.05, {{"buff", "bers", 0}}, "Defense: 15% (-100%)\n"},
      {"berserk with a defence buff of 0.6",
       0.85,
       0.05,
       {{"buff", "bers", 0}, {"buff", "def", 0.6}},
       "Defense: 15% (-40%)\n"},
      {"berserk with an attack buff of 0.3",
       0.85,
       0.05,
       {{"buff", "bers", 0}, {"buff", "attack", 0.3}},
       "Attack: 58 (+155%)\n"},
      {"berserk alone", 0.85, 0.05, {{"buff", "bers", 0}}, "Attack: 58 (+125%)\n"},
      {"debuffs do not show", 0.85, 0.05, {{"debuff", "damage", 30}}, "Attack: 58\n"},
      {"a crit buff", 0.85, 0.05, {{"buff", "crit", 0.3}}, "Crit chance: 5% (+30%)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fighter side = levelSeven();
    side.defence = c.defence;
    side.crit = c.crit;
    // Each expected line ends in a line break, so "Attack: 58" does not match when a bracketed
    // bonus follows it.
    EXPECT_NE(tipOf(side, c.buffs).body.find(c.line), std::string::npos) << tipOf(side, c.buffs).body;
  }
}

// A spike buff sets the title whether or not the level is hidden; hiding the level empties the
// title only when no such buff runs.
TEST(StatsTip, TitleByRepulseAndTheModPlayer) {
  EXPECT_EQ(tipOf(levelSeven(), {{"buff", "spike", 0.7}}).title, "Repulse: 70%");
  EXPECT_EQ(tipOf(levelSeven(), {{"buff", "spike", 0.7}}, true).title, "Repulse: 70%");
  EXPECT_EQ(tipOf(levelSeven(), {}, true).title, "");
}
