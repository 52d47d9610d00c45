#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace assetgen {

// Synthesizes the placeholder sounds as 16-bit mono WAV data.
//
// An effect is {"wave": "sine"|"square"|"saw"|"triangle"|"noise", "freq": [from, to] (Hz, swept exponentially),
// "duration": seconds, "volume": 0..1, "vibrato": Hz (optional), "repeat": n (optional: n evenly spaced blips)}.
// A track is {"bpm", "notes": [semitones from A4 or null for a rest, one a beat], "bass": [semitones, one a bar of
// four beats], "wave", "loop": true|false}. A looping track is made of whole cycles that end where they began, so it
// repeats without a click.
class SoundSynth {
public:
  static constexpr int kRate = 22050;

  static std::vector<std::int16_t> effect(const nlohmann::ordered_json& params);
  static std::vector<std::int16_t> track(const nlohmann::ordered_json& params);
  static std::vector<std::uint8_t> wav(const std::vector<std::int16_t>& samples);
};

} // namespace assetgen
