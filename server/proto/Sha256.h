/*
 * Declares the SHA-256 digest, the HMAC built on it and a digest's hex text.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace room {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(std::string_view data);
Digest hmacSha256(std::string_view key, std::string_view message);
std::string toHex(const Digest& digest);

} // namespace room
