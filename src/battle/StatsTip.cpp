/*
 * Writes the text of a fighter's stats tip, each base stat followed by what its running buffs add.
 * The sums come from buffSums, as for a real hit, so the tip follows the same buffs. Labels go
 * through the caller's text function, and nothing is changed.
 */
#include "battle/StatsTip.h"

#include "battle/HitValues.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

std::string percent(double share) {
  // Rounded down: 0.256 shows as 25.
  return std::to_string(static_cast<long long>(std::floor(share * 100)));
}

// A stat as a number, without a fraction when it has none.
std::string number(double value) {
  return fmt::format("{}", value);
}

} // namespace

StatsTip statsTip(const Fighter& side, const BuffList& buffs, bool noLevel,
                  const std::function<std::string(const std::string&)>& text) {
  const BuffSums sums = buffSums(buffs);
  const double A = sums.attack;
  const double C = sums.crit;
  // Capped to match the 0.05 of damage that hitValues lets through at least.
  const double D = std::min(sums.def, 0.95);
  const double E = sums.evasion;
  const double S = sums.spike;
  const bool bers = sums.bers;
  const auto added = [](double share) { return share > 0 ? " (+" + percent(share) + "%)" : std::string(); };

  std::string attack = number(side.attack);
  // The stat is the share of damage taken, so 0.75 shows as 25%.
  std::string defence = percent(1 - side.defence) + "%";
  if (bers) {
    // Berserk's factor of 2.25 is 125% more, so a 0.5 attack buff shows +175%.
    attack += A > 0 ? " (+" + std::to_string(125 + static_cast<long long>(std::floor(A * 100))) + "%)" : " (+125%)";
    // Berserk adds a whole share of damage, so a 0.25 defence buff shows -75%.
    defence += D > 0 ? " (" + std::to_string(static_cast<long long>(std::floor(D * 100)) - 100) + "%)" : " (-100%)";
  } else {
    attack += added(A);
    defence += added(D);
  }
  const std::string crit = percent(side.crit) + "%" + added(C);
  const std::string evasion = percent(side.evasion) + "%" + added(E);

  StatsTip tip;
  // Spike takes the title's place from the level, even with noLevel set.
  if (S > 0)
    tip.title = text("spike_txt") + ": " + percent(S) + "%";
  else if (!noLevel)
    tip.title = text("lvl_txt") + ": " + std::to_string(side.level);
  tip.body = text("attack_txt") + ": " + attack + "\n" + text("defence_txt") + ": " + defence + "\n" +
             text("crit_txt") + ": " + crit + "\n" + text("evasion_txt") + ": " + evasion + "\n" + text("heal_txt") +
             ": " + number(side.heal);
  return tip;
}
