#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace engine {

// Uniform draws in [0, 1) from our own generator (xoshiro256**), so the sequence for a seed is the same on
// every standard library. Logic and cosmetic draws use separate instances.
class Random {
public:
  explicit Random(std::uint64_t seed = 0x6b6f7276617861ULL);
  virtual ~Random() = default;
  virtual double next();

private:
  std::uint64_t s_[4];
};

// A fixed list of draws for tests; running dry is a test fault, so it throws.
class ScriptedRandom : public Random {
public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<double> draws) : draws_(draws) {}
  explicit ScriptedRandom(const std::vector<double>& draws) : draws_(draws.begin(), draws.end()) {}
  void push(double draw) { draws_.push_back(draw); }
  std::size_t remaining() const { return draws_.size(); }
  double next() override; // throws std::runtime_error("ScriptedRandom ran dry")

private:
  std::deque<double> draws_;
};

} // namespace engine
