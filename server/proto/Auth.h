#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace room {

// What a client sends to prove that it holds the application secret without sending it: an HMAC-SHA-256, keyed
// with the secret, over the application key, the user name and the time stamp (seconds since the epoch).
std::string connectProof(std::string_view secret, std::string_view appKey, std::string_view user,
                         std::int64_t unixSeconds);

// Compares in time that does not depend on where the texts differ, so a proof or a token cannot be guessed
// byte by byte.
bool sameSecret(std::string_view a, std::string_view b);

} // namespace room
