#pragma once

#include "model/creatures/CreatureStats.h"
#include "model/creatures/LookPart.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class PlayableCreature;

// The creature a PvP peer fights with, as the two sides send it to each other on the room's chat: "pvp" with the
// creature kind, name, level, ten-part look, stats, arena roll and device.
struct PvpProfile {
  // The longest name that travels; longer ones are cut on both sides.
  static constexpr std::size_t kNameLength = 15;

  std::string creature;
  std::string name;
  std::int32_t level = 1;
  std::vector<LookPart> look;
  // crit, defence and evasion as fractions; attack, heal and life whole.
  CreatureStats stats;
  int arena = 0;
  std::string device;

  // The player's selected creature: its generated name when the nickname is still "default".
  static PvpProfile of(const PlayableCreature& creature, const std::string& nickname, int arena, bool ios);

  // The chat message. crit, defence and evasion travel in whole percent, truncated, so 0.29 arrives as 0.28;
  // every number is written whole and the look without its filters, which keeps the strongest creature's profile
  // within the chat's limit.
  nlohmann::json message() const;

  // A received "pvp" message, or nothing when it would put the battle out of its bounds: a creature kind of
  // none of the four animals, a look that is not the ten parts in their order with existing frames, an arena
  // roll outside 0..8, a level outside 1..kMaxLevel, or stats that are not finite numbers. Stats are clamped
  // to what a creature can hold, the name cut to kNameLength characters, an unknown device shown as android.
  static std::optional<PvpProfile> read(const nlohmann::json& message);

  static constexpr std::int32_t kMaxLevel = 100;
  static constexpr int kLastLookFrame = 11;
  static constexpr int kLastArena = 8;

  bool operator==(const PvpProfile&) const = default;
};
