#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes readFile(const std::filesystem::path& path);
Bytes bytesOf(const std::string& text);

// A zip archive of the entries, deflated, in the given order.
Bytes makeZip(const std::vector<std::pair<std::string, Bytes>>& entries);
// A 16-bit mono WAV of a sine tone.
Bytes sineWav(int milliseconds, double frequency = 440, int rate = 22050);
// How a WAV stores its samples: the format tag (1 integer PCM, 3 float, 0xFFFE extensible with a PCM subformat),
// bits a sample, channels and frames a second.
struct WavLayout {
  std::uint16_t tag = 1;
  int bits = 16;
  int channels = 1;
  int rate = 22050;
};
// A WAV of interleaved `samples` (-1..1) stored as `layout`.
Bytes wavOf(const std::vector<double>& samples, const WavLayout& layout);
// A PNG of one colour.
Bytes solidPng(int width, int height, std::uint32_t rgba);
Bytes solidJpeg(int width, int height, std::uint32_t rgba);

} // namespace fixtures
