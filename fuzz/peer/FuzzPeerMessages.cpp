// A PvP peer's chat and move texts on arbitrary bytes. Whatever is taken must write back to a text that reads
// as the same message, so what the battle is handed is exactly what a peer of ours could have sent.
#include "online/PvpChatMessage.h"
#include "online/PvpTurn.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<nlohmann::json> message = peerObject(text);
  if (const auto chat = message ? PvpChatMessage::read(*message) : std::nullopt; chat && chat->profile) {
    const std::optional<PvpChatMessage> again = PvpChatMessage::read(chat->profile->message());
    if (!again || again->profile != chat->profile)
      std::abort();
  }
  if (const std::optional<PvpTurn> turn = PvpTurn::read(text); turn && turn->kind == PvpTurn::Kind::Action) {
    const std::optional<PvpTurn> again = PvpTurn::read(peerText(turn->message()));
    if (!again || again->kind != PvpTurn::Kind::Action || !(again->action == turn->action))
      std::abort();
  }
  return 0;
}
