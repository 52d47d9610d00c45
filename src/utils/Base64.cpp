/*
 * Converts bytes to base64 text and back by packing three bytes, or four characters of six bits,
 * into one 24-bit group. Both directions size the result first, fill it through a pointer group by
 * group and treat the remainder separately. Encoding pads with "="; decoding does not require
 * padding and stops at the first character outside the alphabet.
 */
#include "utils/Base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's value in the alphabet, -1 outside it. A table, since records of tens of kilobytes pass through
// here on every load.
constexpr std::array<std::int8_t, 256> kSextets = [] {
  std::array<std::int8_t, 256> sextets{};
  // Without this fill, characters outside the alphabet would read as 0, the value of "A".
  sextets.fill(-1);
  for (int value = 0; value < 64; ++value)
    sextets[static_cast<std::uint8_t>(kAlphabet[value])] = static_cast<std::int8_t>(value);
  return sextets;
}();

// Only for characters already found in the alphabet, as -1 would turn into all one bits.
std::uint32_t sextet(char c) {
  return static_cast<std::uint32_t>(kSextets[static_cast<std::uint8_t>(c)]);
}

} // namespace

std::string Base64::encode(std::string_view bytes) {
  // Rounds up to whole groups, so 4 bytes take 8 characters; places not written later remain as
  // padding.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* to = out.data();
  const auto byte = [&](std::size_t at) { return std::uint32_t(std::uint8_t(bytes[at])); };
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3, to += 4) {
    const std::uint32_t group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    to[0] = kAlphabet[group >> 18 & 63];
    to[1] = kAlphabet[group >> 12 & 63];
    to[2] = kAlphabet[group >> 6 & 63];
    to[3] = kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // A single byte 65 gives sextets 16 and 16, hence "QQ==".
    const std::uint32_t group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    to[0] = kAlphabet[group >> 18 & 63];
    to[1] = kAlphabet[group >> 12 & 63];
    if (rest == 2)
      to[2] = kAlphabet[group >> 6 & 63];
  }
  return out;
}

std::string Base64::decode(std::string_view text) {
  // For "QQ==" the count stops at 2, which yields one byte.
  std::size_t length = 0;
  while (length < text.size() && kSextets[static_cast<std::uint8_t>(text[length])] >= 0)
    ++length;
  // Six bits a character: a group of four gives three bytes, a cut group of two or three one or two.
  std::string out(length / 4 * 3 + (length % 4 == 0 ? 0 : length % 4 - 1), '\0');
  char* to = out.data();
  std::size_t i = 0;
  for (; i + 3 < length; i += 4, to += 3) {
    const std::uint32_t group =
        sextet(text[i]) << 18 | sextet(text[i + 1]) << 12 | sextet(text[i + 2]) << 6 | sextet(text[i + 3]);
    to[0] = char(group >> 16 & 0xFF);
    to[1] = char(group >> 8 & 0xFF);
    to[2] = char(group & 0xFF);
  }
  // A lone leftover character carries only six bits, too few for a byte, and is dropped.
  if (length - i >= 2) {
    const std::uint32_t group =
        sextet(text[i]) << 18 | sextet(text[i + 1]) << 12 | (length - i == 3 ? sextet(text[i + 2]) << 6 : 0);
    to[0] = char(group >> 16 & 0xFF);
    if (length - i == 3)
      to[1] = char(group >> 8 & 0xFF);
  }
  return out;
}
