/*
 * Decides which genes the holder offers, where a released gene lands and what each slot holds. A
 * slot's category comes from its fixed place in the category list, and both drop targeting and the
 * range check on placing go through that lookup. Pools are drawn from the creature's gene table,
 * and the picks stay table positions throughout.
 */
#include "model/creatures/ModGenePicks.h"

#include "engine/core/Random.h"
#include "model/creatures/PlayableCreature.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

const std::string kSlotCategories[] = {"attack",  "attack",  "defence", "defence",
                                       "support", "support", "special", "special"};

} // namespace

const std::string& ModGenePicks::categoryOf(int slot) {
  if (slot < 0 || slot >= slots)
    throw std::out_of_range("no holder slot " + std::to_string(slot));
  return kSlotCategories[slot];
}

std::vector<int> ModGenePicks::drawPool(const PlayableCreature& base, const std::string& category,
                                        engine::Random& random) {
  std::vector<int> left;
  for (std::size_t i = 0; i < base.skills.size(); ++i)
    if (base.skills[i].type == category)
      left.push_back(static_cast<int>(i));
  if (left.size() < poolSize)
    throw std::runtime_error(base.creatureId + " has fewer than nine " + category + " genes");
  std::vector<int> pool;
  while (pool.size() < poolSize) {
    // Scales the draw to an index: with 20 genes left, 0.49 gives floor(9.8) = 9. next() has to
    // stay below 1, since the index is used unchecked.
    const auto at = static_cast<std::size_t>(std::floor(random.next() * static_cast<double>(left.size())));
    pool.push_back(left[at]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return pool;
}

int ModGenePicks::dropSlot(Point release, const std::string& category, const std::array<Point, slots>& centres) {
  for (int slot = 0; slot < slots; ++slot) {
    const Point& centre = centres[static_cast<std::size_t>(slot)];
    if (std::abs(release.x - centre.x) < dropReach && std::abs(release.y - centre.y) < dropReach &&
        categoryOf(slot) == category)
      return slot;
  }
  return -1;
}

int ModGenePicks::place(int slot, int gene) {
  // Called only for its range check, which throws before the unchecked index below is reached.
  categoryOf(slot);
  int& held = useGenes_[static_cast<std::size_t>(slot)];
  return std::exchange(held, gene);
}

bool ModGenePicks::complete() const {
  return std::all_of(useGenes_.begin(), useGenes_.end(), [](int gene) { return gene >= 0; });
}
