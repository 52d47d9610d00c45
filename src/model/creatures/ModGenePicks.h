#pragma once

#include <array>
#include <string>
#include <vector>

class PlayableCreature;
namespace engine {
class Random;
}

// The eight slots of the mod genes window's holder, two a category (attack, defence, support, special), each
// holding a gene-table position or -1. A slot is refilled by another gene of its category, never emptied.
class ModGenePicks {
public:
  static constexpr int slots = 8;
  static constexpr int poolSize = 9;
  // A release drops into a slot strictly closer than this to its centre on both axes.
  static constexpr double dropReach = 35;

  struct Point {
    double x = 0;
    double y = 0;
  };

  // The category of slot `slot` (0 to 7).
  static const std::string& categoryOf(int slot);
  // Nine genes of the category drawn uniformly without repeats from the table's genes of that category, in
  // table order; the first drawn goes on the pool's first cell.
  static std::vector<int> drawPool(const PlayableCreature& base, const std::string& category, engine::Random& random);
  // The first slot of `category` whose centre lies strictly within the reach of `release` on both axes, or -1.
  static int dropSlot(Point release, const std::string& category, const std::array<Point, slots>& centres);

  // Puts `gene` in `slot` and returns the gene it sends back to its pool, or -1 for an empty slot.
  int place(int slot, int gene);
  bool filled(int slot) const { return useGenes_.at(static_cast<std::size_t>(slot)) >= 0; }
  bool complete() const;
  const std::array<int, slots>& useGenes() const { return useGenes_; }
  std::vector<int> chosen() const { return {useGenes_.begin(), useGenes_.end()}; }

private:
  std::array<int, slots> useGenes_ = {-1, -1, -1, -1, -1, -1, -1, -1};
};
