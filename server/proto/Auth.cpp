/*
 * Builds the connection proof as hex text over three fields parted by line feeds, and compares
 * texts without stopping at the first difference.
 */
#include "server/proto/Auth.h"

#include "server/proto/Sha256.h"

namespace room {

std::string connectProof(std::string_view secret, std::string_view appKey, std::string_view user,
                         std::int64_t unixSeconds) {
  std::string message;
  message.append(appKey).append("\n").append(user).append("\n").append(std::to_string(unixSeconds));
  return toHex(hmacSha256(secret, message));
}

bool sameSecret(std::string_view a, std::string_view b) {
  // Differing bits gather here; unequal lengths set it at once, yet the common part is still read.
  unsigned diff = a.size() == b.size() ? 0 : 1;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return diff == 0;
}

} // namespace room
