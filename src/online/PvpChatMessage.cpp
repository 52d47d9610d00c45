/*
 * Turns peer messages into text and back, and checks received ones before the match uses them. A
 * failed check gives nothing instead of throwing, so the caller decides what a bad message means.
 */
#include "online/PvpChatMessage.h"

#include "model/creatures/Int32.h"

#include <cmath>

std::string peerText(const nlohmann::json& message) {
  // Invalid UTF-8 is replaced, where the default handler would throw.
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> peerObject(std::string_view text) {
  // With exceptions off, a parse failure gives a discarded value, which the object test also turns
  // away.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object())
    return std::nullopt;
  return parsed;
}

nlohmann::json PvpChatMessage::sync(std::int32_t life) {
  return {{"id", "sync"}, {"life", life}};
}

nlohmann::json PvpChatMessage::sync2(std::int32_t life) {
  return {{"id", "sync2"}, {"life", life}};
}

nlohmann::json PvpChatMessage::loaded() {
  return {{"id", "loaded"}};
}

std::optional<PvpChatMessage> PvpChatMessage::read(const nlohmann::json& message) {
  if (!message.is_object())
    return std::nullopt;
  const auto id = message.find("id");
  if (id == message.end() || !id->is_string())
    return std::nullopt;
  const std::string& kind = id->get_ref<const std::string&>();
  if (kind == "loaded")
    return PvpChatMessage{Kind::Loaded, std::nullopt, 0};
  if (kind == "pvp") {
    // The profile's fields lie in the same object as the "id".
    std::optional<PvpProfile> profile = PvpProfile::read(message);
    if (!profile)
      return std::nullopt;
    return PvpChatMessage{Kind::Profile, std::move(profile), 0};
  }
  if (kind != "sync" && kind != "sync2")
    return std::nullopt;
  // The type is tested before the number is read; a life of -3 becomes 0.
  const auto life = message.find("life");
  if (life == message.end() || !life->is_number() || !std::isfinite(life->get<double>()))
    return std::nullopt;
  // The receiver caps the life at the opponent's maximum; below 0 is no life at all.
  return PvpChatMessage{kind == "sync" ? Kind::Sync : Kind::Sync2, std::nullopt,
                        std::max(toInt32(life->get<double>()), 0)};
}
