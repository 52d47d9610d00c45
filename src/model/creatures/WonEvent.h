#pragma once

#include <optional>
#include <string>
#include <variant>

// The news of the last won cup fight, which the world map plays the next time it shows its cup mode, and the
// result of the last challenge fight. Lives in memory only; every start begins with the default record.
struct WonEvent {
  bool won = false;
  // "" (none), "enemy" (fight 1 to 4 won), "level" (next cup of the continent unlocked) or "stage" (first cup
  // of the next continent unlocked).
  std::string what;
  // "enemy": the index 0..3 of the fight won; "level": the cup id; "stage": the continent id.
  std::variant<std::string, int> unlocked = std::string();
  // "rankup_win", "rankup_lose", "mod_win", "mod_lose", or "" once the map has shown it; absent until set.
  std::optional<std::string> challenge;

  bool operator==(const WonEvent&) const = default;
};
