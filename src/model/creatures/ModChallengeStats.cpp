/*
 * Works out what chosen genes are worth in the mod challenge. modChallengeStats() adds them to
 * fixed starting stats and applies the summed multipliers at the end, while modGeneIncrease()
 * writes one gene's share as text for the player. Both weigh a passive gene more heavily than one
 * with an active skill, and the weights are written out in each, so a change to one has to be made
 * in the other.
 */
#include "model/creatures/ModChallengeStats.h"

#include <cmath>
#include <string>

namespace {

// Whole values without a decimal part, others with the digits they need.
std::string number(double value) {
  // Whole values leave here because trimming the zeros of "2.000000" below would leave "2."; 7.5
  // becomes "7.500000" and then "7.5".
  if (value == std::floor(value))
    return std::to_string(static_cast<long long>(value));
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  return text;
}

// Rounds down, so 0.125 reads "12%".
std::string percent(double fraction) {
  return std::to_string(static_cast<long long>(std::floor(fraction * 100))) + "%";
}

} // namespace

CreatureStats modChallengeStats(const PlayableCreature& base, const std::vector<int>& skills) {
  CreatureStats stats{0.04, 40, 1, 0, 0.03, 50};
  double attackMultiplier = 1;
  double healMultiplier = 1;
  double lifeMultiplier = 1;
  for (int index : skills) {
    // An index outside this base's table is skipped, so it cannot read past the genes.
    if (index < 0 || index >= static_cast<int>(base.skills.size()))
      continue;
    const Gene& gene = base.skills[index];
    const GenePassive& p = gene.passive;
    // A passive gene with attack 5 adds 20 here, an active one 10. The flat 10 heal and 100 or 50
    // life are added even when the gene's own values are 0; a passive heal of 5 adds 10 + 7 = 17.
    if (gene.action_type == "passive") {
      stats.crit += 2 * p.crit;
      stats.attack += 4 * p.attack;
      stats.defence -= 2 * p.defence;
      stats.heal += 10 + std::floor(1.5 * p.heal);
      stats.life += 100 + std::floor(1.5 * p.life);
      stats.evasion += 2 * p.evasion;
      // Not floored: the lab shows these stats, and a floor would make every bonus below 2/3 worthless.
      attackMultiplier += 1.5 * p.attack_bonus;
      healMultiplier += 2 * p.heal_bonus;
      lifeMultiplier += 2 * p.life_bonus;
    } else {
      stats.crit += p.crit;
      stats.attack += 2 * p.attack;
      stats.defence -= p.defence;
      stats.heal += 10 + p.heal;
      stats.life += 50 + p.life;
      stats.evasion += p.evasion;
      attackMultiplier += p.attack_bonus;
      healMultiplier += p.heal_bonus;
      lifeMultiplier += p.life_bonus;
    }
  }
  // Applied once after the loop, so the bonuses add up instead of compounding and a gene's
  // multiplier also covers stats from genes after it. A passive attack bonus of 0.5 makes 1.75,
  // and attack 42 then gives 73.
  stats.attack = std::floor(stats.attack * attackMultiplier);
  stats.heal = std::floor(stats.heal * healMultiplier);
  stats.life = std::floor(stats.life * lifeMultiplier);
  return stats;
}

std::string modGeneIncrease(const Gene& gene) {
  const GenePassive& p = gene.passive;
  // Picks the same weights as modChallengeStats(). Defence is listed as a positive gain although
  // the stats subtract it.
  const bool passive = gene.action_type == "passive";
  // Label, value and whether it reads as a percentage, in the order the window lists them.
  const struct {
    const char* label;
    double value;
    bool percentage;
  } entries[] = {
      {"Attack: ", passive ? 4 * p.attack : 2 * p.attack, false},
      {"Defense: ", passive ? 2 * p.defence : p.defence, true},
      {"Crit: ", passive ? 2 * p.crit : p.crit, true},
      {"Healing: ", passive ? 10 + std::floor(1.5 * p.heal) : 10 + p.heal, false},
      {"HP: ", passive ? 100 + std::floor(1.5 * p.life) : 50 + p.life, false},
      {"Evasion: ", passive ? 2 * p.evasion : p.evasion, true},
      {"Attack: ", passive ? 1.5 * p.attack_bonus : p.attack_bonus, true},
      {"Healing: ", passive ? 2 * p.heal_bonus : p.heal_bonus, true},
      {"HP: ", passive ? 2 * p.life_bonus : p.life_bonus, true},
  };
  std::string text = "Increasing parameters: ";
  // Entries at zero or below are left out. Attack, Healing and HP can each appear twice, first as
  // a flat amount and later as a percentage from the bonus.
  for (const auto& entry : entries)
    if (entry.value > 0)
      text += entry.label + (entry.percentage ? percent(entry.value) : number(entry.value)) + "; ";
  if (!passive)
    text += "\nActive skill";
  return text;
}
