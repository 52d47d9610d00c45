/*
 * Computes sounds from JSON parameters sample by sample and packs them as WAV bytes. effect sweeps
 * one pitch with a running phase, while track derives the phase from the time and mixes a melody
 * with a sine bass; both end in sample for the 16-bit value. The noise state is local to each call
 * and starts from a fixed number, so equal parameters give equal samples.
 */
#include "tools/assetgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// phase counts cycles, not radians, and only its fraction matters: 2.25 reads the same point as
// 0.25. Noise ignores it and advances its state by one step a call.
double wave(const std::string& kind, double phase, std::uint32_t& noise) {
  double p = phase - std::floor(phase);
  if (kind == "sine") {
    return std::sin(kTau * p);
  }
  if (kind == "square") {
    return p < 0.5 ? 0.8 : -0.8;
  }
  if (kind == "saw") {
    return 2 * p - 1;
  }
  if (kind == "triangle") {
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  }
  if (kind == "noise") {
    // A fixed linear congruential sequence, so the same catalogue always gives the same noise.
    noise = noise * 1664525u + 1013904223u;
    // The top 24 bits over 2^23 run from 0 to just under 2, hence the shift by one to centre them
    // on zero.
    return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1;
  }
  throw std::runtime_error("unknown wave: " + kind);
}

std::int16_t sample(double v) {
  // Clamping comes before the narrowing, so a mix that sums to 1.5 gives 32000 instead of
  // wrapping.
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
}

double noteHz(double semitones) {
  return 440.0 * std::pow(2.0, semitones / 12.0);
}

} // namespace

std::vector<std::int16_t> SoundSynth::effect(const nlohmann::ordered_json& params) {
  std::string kind = params.value("wave", "sine");
  double from = params.at("freq")[0].get<double>();
  double to = params.at("freq")[1].get<double>();
  double duration = params.at("duration").get<double>();
  double volume = params.value("volume", 0.8);
  double vibrato = params.value("vibrato", 0.0);
  int repeat = std::max(params.value("repeat", 1), 1);
  auto count = static_cast<size_t>(duration * kRate);
  std::vector<std::int16_t> out(count);
  std::uint32_t noise = 12345;
  double phase = 0;
  double blip = duration / repeat;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    double local = std::fmod(t, blip) / blip;
    // The sweep is geometric and starts anew in each blip: from 400 to 1600 Hz, the middle of a
    // blip is at 800.
    double hz = from * std::pow(to / from, local);
    if (vibrato > 0) {
      hz *= 1 + 0.03 * std::sin(kTau * vibrato * t);
    }
    // The phase is summed because hz changes; hz * t would not sound at the pitch hz.
    phase += hz / kRate;
    // Short attack, exponential decay: no clicks at either end.
    double envelope = std::min(local * blip / 0.005, 1.0) * std::exp(-3.5 * local) * (1 - local);
    out[i] = sample(volume * envelope * wave(kind, phase, noise));
  }
  return out;
}

std::vector<std::int16_t> SoundSynth::track(const nlohmann::ordered_json& params) {
  std::string kind = params.value("wave", "triangle");
  double bpm = params.at("bpm").get<double>();
  const nlohmann::ordered_json& notes = params.at("notes");
  const nlohmann::ordered_json& bass = params.value("bass", nlohmann::ordered_json::array());
  bool loop = params.value("loop", false);
  double volume = params.value("volume", 0.5);
  // A beat is a whole number of samples, 11025 at 120 bpm, so i / beat always indexes an existing
  // note.
  auto beat = static_cast<size_t>(std::lround(60.0 / bpm * kRate));
  size_t count = beat * notes.size();
  double seconds = static_cast<double>(count) / kRate;
  // For a loop every pitch is moved to the nearest one that fits a whole number of cycles in the track.
  auto tune = [&](double hz) { return loop ? std::max(std::round(hz * seconds), 1.0) / seconds : hz; };
  std::vector<std::int16_t> out(count);
  std::uint32_t noise = 777;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / kRate;
    size_t n = i / beat;
    double inBeat = static_cast<double>(i % beat) / static_cast<double>(beat);
    double v = 0;
    if (!notes[n].is_null()) {
      double hz = tune(noteHz(notes[n].get<double>()));
      // Each note rises and falls to silence within its beat, so beat edges (and the loop's seam) are quiet.
      double envelope = std::sin(std::numbers::pi * inBeat);
      v += 0.6 * envelope * wave(kind, hz * t, noise);
    }
    if (!bass.empty()) {
      // The bass list starts over when it runs out: with two entries, beat 9 lies in bar 2 and
      // reads entry 0.
      size_t bar = (n / 4) % bass.size();
      double hz = tune(noteHz(bass[bar].get<double>() - 24));
      double inBar = static_cast<double>(i % (beat * 4)) / static_cast<double>(beat * 4);
      v += 0.35 * std::sin(std::numbers::pi * inBar) * std::sin(kTau * hz * t);
    }
    // Without a loop the last 0.05 s fall linearly to silence, since the bass may be cut in the
    // middle of a bar.
    double fade = loop ? 1.0 : std::min(1.0, static_cast<double>(count - i) / (0.05 * kRate));
    out[i] = sample(volume * fade * v);
  }
  return out;
}

std::vector<std::uint8_t> SoundSynth::wav(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) {
      out.push_back(static_cast<std::uint8_t>(t[i]));
    }
  };
  // Two bytes a sample: 100 samples make 200 bytes of data and a RIFF size of 236, the total of
  // 244 less the first eight bytes.
  auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  out.reserve(44 + dataSize);
  tag("RIFF");
  put32(36 + dataSize);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataSize);
  for (std::int16_t s : samples) {
    put16(static_cast<std::uint16_t>(s));
  }
  return out;
}

} // namespace assetgen
