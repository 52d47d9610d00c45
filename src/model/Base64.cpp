#include "model/Base64.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct Sextets {
  std::int8_t value[256];
};

// Each byte's value in the alphabet, -1 outside it. A plain table indexed by byte, since records of tens of
// kilobytes pass through here on every load and the fuzzing build traces every bounds check and loop test.
constexpr Sextets kSextets = [] {
  Sextets sextets{};
  for (std::int8_t& value : sextets.value)
    value = -1;
  for (int value = 0; value < 64; ++value)
    sextets.value[static_cast<std::uint8_t>(kAlphabet[value])] = static_cast<std::int8_t>(value);
  return sextets;
}();

} // namespace

std::string Base64::encode(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  const auto* from = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const whole = from + bytes.size() / 3 * 3;
  char* to = out.data();
  for (; from != whole; from += 3, to += 4) {
    const std::uint32_t group = std::uint32_t(from[0]) << 16 | std::uint32_t(from[1]) << 8 | from[2];
    to[0] = kAlphabet[group >> 18];
    to[1] = kAlphabet[group >> 12 & 63];
    to[2] = kAlphabet[group >> 6 & 63];
    to[3] = kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() % 3;
  if (rest > 0) {
    const std::uint32_t group = std::uint32_t(from[0]) << 16 | (rest == 2 ? std::uint32_t(from[1]) << 8 : 0);
    to[0] = kAlphabet[group >> 18];
    to[1] = kAlphabet[group >> 12 & 63];
    if (rest == 2)
      to[2] = kAlphabet[group >> 6 & 63];
  }
  return out;
}

std::string Base64::decode(std::string_view text) {
  const auto* from = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* const end = from + text.size();
  // Six bits a character: a group of four gives three bytes, a cut group of two or three one or two.
  std::string out(text.size() / 4 * 3 + 2, '\0');
  char* to = out.data();
  const auto sextet = [](std::uint8_t c) { return std::int32_t(kSextets.value[c]); };
  // Whole groups first, one test a group: a foreign character's sextet is negative, and so is their union.
  for (; end - from >= 4; from += 4, to += 3) {
    const std::int32_t a = sextet(from[0]), b = sextet(from[1]), c = sextet(from[2]), d = sextet(from[3]);
    if ((a | b | c | d) < 0)
      break;
    const std::uint32_t group =
        std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
    to[0] = char(group >> 16 & 0xFF);
    to[1] = char(group >> 8 & 0xFF);
    to[2] = char(group & 0xFF);
  }
  // The cut group: up to three characters before the end or the first foreign one.
  std::uint32_t group = 0;
  int length = 0;
  for (; length < 3 && from != end && sextet(*from) >= 0; ++length, ++from)
    group |= std::uint32_t(sextet(*from)) << (18 - 6 * length);
  if (length >= 2)
    *to++ = char(group >> 16 & 0xFF);
  if (length == 3)
    *to++ = char(group >> 8 & 0xFF);
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}
