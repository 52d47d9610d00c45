/*
 * Builds a creature's fight stats from fixed base values and the chosen genes. One pass sums flat
 * values and multipliers apart, and the multipliers are applied once at the end, so the order of
 * the genes hardly matters.
 */
#include "battle/ModChallengeStats.h"

#include <cmath>

CreatureStats modChallengeStats(const PlayableCreature& base, const std::vector<int>& skills) {
  CreatureStats stats{0.04, 40, 1, 0, 0.03, 50};
  double attackMultiplier = 1;
  double healMultiplier = 1;
  double lifeMultiplier = 1;
  for (int index : skills) {
    if (index < 0 || index >= static_cast<int>(base.skills.size()))
      continue;
    const Gene& gene = base.skills[index];
    const GenePassive& p = gene.passive;
    if (gene.action_type == "passive") {
      stats.crit += 2 * p.crit;
      stats.attack += 4 * p.attack;
      // Defence is the share of damage taken, so a gene lowers it from 1.
      stats.defence -= 2 * p.defence;
      // A passive gene with heal 5 adds 10 + floor(7.5) = 17.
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
  // Bonuses add up before they multiply: two active genes with attack_bonus 0.25 make 1.5, and an
  // attack of 45 becomes floor(67.5) = 67.
  stats.attack = std::floor(stats.attack * attackMultiplier);
  stats.heal = std::floor(stats.heal * healMultiplier);
  stats.life = std::floor(stats.life * lifeMultiplier);
  return stats;
}
