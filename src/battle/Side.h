#pragma once

// The two sides of a fight. In PvP "enemy" is the other player as this device sees it.
enum class Side { player, enemy };

inline Side opposite(Side side) {
  return side == Side::player ? Side::enemy : Side::player;
}

inline const char* sideName(Side side) {
  return side == Side::player ? "player" : "enemy";
}
