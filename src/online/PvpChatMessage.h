#pragma once

#include "online/PvpProfile.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// One message of a PvP room's chat, told apart by its "id": a peer's creature profile ("pvp"), its life at a
// synchronisation ("sync", answered with "sync2") or the word that its battle is ready ("loaded").
struct PvpChatMessage {
  enum class Kind { Profile, Sync, Sync2, Loaded };

  Kind kind = Kind::Loaded;
  // Kind::Profile only.
  std::optional<PvpProfile> profile;
  // Kind::Sync and Kind::Sync2 only: the sender's life, whole and at least 0.
  std::int32_t life = 0;

  static nlohmann::json sync(std::int32_t life);
  static nlohmann::json sync2(std::int32_t life);
  static nlohmann::json loaded();

  // A received chat message, or nothing when it names no kind or fails that kind's checks.
  static std::optional<PvpChatMessage> read(const nlohmann::json& message);
};

// The JSON of a peer text, compact and in raw UTF-8, as both peers write every message.
std::string peerText(const nlohmann::json& message);
// The object a peer text holds, or nothing when it does not parse to an object.
std::optional<nlohmann::json> peerObject(std::string_view text);
