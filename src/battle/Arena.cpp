/*
 * Picks a fight's arena from a fixed table of 17. Each case first fills a list of numbers and one
 * common draw takes from it, so the tutorial and PvP use up a random number too, though their
 * lists hold a single entry.
 */
#include "battle/Arena.h"

#include <algorithm>
#include <vector>

namespace {

// clang-format off
const Arena arenas[] = {
    {1,  "arena_01_opt", "lightbugs"},
    {2,  "arena_02_opt", "dust"},
    {3,  "arena_03_opt", "poison"},
    {4,  "arena_04_opt", "lightbg"},
    {5,  "arena_05_opt", "lightbg"},
    {6,  "arena_06_opt", "rain"},
    {7,  "arena_07_opt", "sanddust"},
    {8,  "arena_08_opt", "fireflake"},
    {9,  "arena_09_opt", "snow"},
    {10, "arena_10_opt", "snowblizzard"},
    {11, "arena_11_opt", "dust"},
    {12, "arena_12_opt", "winddust"},
    {13, "arena_13_opt", "steam"},
    {14, "arena_14_opt", "steam"},
    {15, "arena_15_opt", "sunsetsteam"},
    {16, "arena_16_opt", "fireflake"},
    {17, "arena_17_opt", "waterfall"},
};

struct Pool {
  const char* continent;
  std::vector<int> numbers;
};

// Searched in this order: the first continent the tournament contains picks the pool.
const Pool pools[] = {
    {"europe",   {4, 5, 6, 9, 10}},
    {"africa",   {1, 7, 16, 17}},
    {"asia",     {3, 9, 10, 13, 15}},
    {"samerica", {4, 8, 16, 17}},
    {"ocean",    {2, 12, 13, 14, 17}},
    {"namerica", {2, 11, 13, 14}},
};
// clang-format on

const Arena& numbered(int number) {
  // Number n lies at index n - 1, so the rows must stay in order.
  return arenas[std::clamp(number, 1, 17) - 1];
}

} // namespace

const Arena& chooseArena(bool tutorial, bool pvp, int selectedArena, int opponentArena, const std::string& tournament,
                         engine::Random& random) {
  std::vector<int> pool;
  if (tutorial) {
    pool = {14};
  } else if (pvp) {
    // A sum comes out the same whichever roll is whose: 0 and 0 give arena 1, 8 and 8 give 17.
    pool = {selectedArena + opponentArena + 1};
  } else {
    for (const Pool& p : pools)
      if (tournament.find(p.continent) != std::string::npos) {
        pool = p.numbers;
        break;
      }
    if (pool.empty())
      for (const Arena& arena : arenas)
        pool.push_back(arena.number);
  }
  // Relies on next() staying below 1: with Africa's four numbers a draw of 0.6 gives index 2,
  // arena 16.
  return numbered(pool[static_cast<std::size_t>(random.next() * pool.size())]);
}
