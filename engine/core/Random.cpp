/*
 * Produces repeatable draws: a seed is spread over four state words that each draw mixes and moves
 * on, or a test supplies the draws itself.
 */
#include "engine/core/Random.h"

#include <stdexcept>

namespace engine {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
} // namespace

// splitmix moves the seed on at each call, so the words differ and cannot all be zero, a state the
// generator would never leave.
Random::Random(std::uint64_t seed) {
  for (auto& s : s_)
    s = splitmix(seed);
}

double Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  // Keeps the top 53 bits, as many as a double holds exactly, so the largest draw is 1 - 2^-53 and
  // 1 is never reached.
  return static_cast<double>(result >> 11) * 0x1.0p-53;
}

double ScriptedRandom::next() {
  if (draws_.empty())
    throw std::runtime_error("ScriptedRandom ran dry");
  double d = draws_.front();
  draws_.pop_front();
  return d;
}

} // namespace engine
