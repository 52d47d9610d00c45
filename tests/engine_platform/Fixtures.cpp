/*
 * Builds inputs for tests as byte vectors: WAV sounds, zip archives and one-colour pictures, with
 * helpers for temporary folders and whole files. The zip and picture makers let a library write
 * into a TempDir and read the result back before the folder is removed, while wavOf assembles its
 * bytes directly. A failure to archive or encode is thrown as a runtime_error.
 */
#include "Fixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <zip.h>

namespace fixtures {

TempDir::TempDir() {
  std::random_device seed;
  // The random number keeps runs that share the system's temporary folder apart.
  path_ = std::filesystem::temp_directory_path() / ("korvaxa-platform-" + std::to_string(seed()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, error);
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  // An output stream does not create folders, so the missing ones are made first.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators take the bytes raw, without skipping whitespace. A file that cannot be
  // opened reads as empty.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes makeZip(const std::vector<std::pair<std::string, Bytes>>& entries) {
  TempDir dir;
  const auto path = dir.path() / "made.zip";
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive)
    throw std::runtime_error("cannot create a zip");
  for (const auto& [name, bytes] : entries) {
    // A name ending in a slash becomes a folder entry, and its bytes are ignored.
    if (name.ends_with("/")) {
      zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The source refers to the caller's bytes without copying them, and libzip reads them in
    // zip_close. The loop must therefore bind entries by reference; a copy would be gone by then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
      throw std::runtime_error("cannot add a zip entry");
  }
  // Closing is what writes the archive, so the file can be read back only after it succeeds.
  if (zip_close(archive) != 0)
    throw std::runtime_error("cannot write a zip");
  return readFile(path);
}

Bytes sineWav(int milliseconds, double frequency, int rate) {
  // The 64-bit product keeps long tones from overflowing; 300 ms at 22050 gives 6615 frames.
  const auto frames = static_cast<std::size_t>(static_cast<std::int64_t>(rate) * milliseconds / 1000);
  std::vector<double> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = 0.8 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate);
  return wavOf(samples, {1, 16, 1, rate});
}

Bytes wavOf(const std::vector<double>& samples, const WavLayout& layout) {
  const int sampleBytes = layout.bits / 8;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(sampleBytes));
  const bool extensible = layout.tag == 0xFFFE;
  const std::uint32_t fmtBytes = extensible ? 40 : 16;
  Bytes out;
  // Writes the low `size` bytes, lowest first, as WAV requires: put(0x1234, 2) appends 34 12.
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* text) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<std::uint8_t>(text[i]));
  };
  const auto channels = static_cast<std::uint32_t>(layout.channels);
  const auto blockAlign = channels * static_cast<std::uint32_t>(sampleBytes);
  tag("RIFF");
  // The RIFF size covers what follows its own field: "WAVE", the fmt chunk with its 8-byte header,
  // and the data chunk with its own. For 440 data bytes in plain PCM it is 4 + 8 + 16 + 8 + 440 =
  // 476.
  put(4 + 8 + fmtBytes + 8 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(fmtBytes, 4);
  put(layout.tag, 2);
  put(channels, 2);
  put(static_cast<std::uint32_t>(layout.rate), 4);
  put(static_cast<std::uint32_t>(layout.rate) * blockAlign, 4);
  put(blockAlign, 2);
  put(static_cast<std::uint32_t>(layout.bits), 2);
  if (extensible) {
    // The 22 bytes that follow are the valid bits (2), the speaker mask (4) and the subformat
    // (16). With this length field they extend the 16-byte fmt body to 40.
    put(22, 2);
    put(static_cast<std::uint32_t>(layout.bits), 2);
    put(channels == 2 ? 3 : 4, 4); // front left and right, or front centre
    // KSDATAFORMAT_SUBTYPE_PCM
    const std::uint8_t pcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    out.insert(out.end(), pcm, pcm + 16);
  }
  tag("data");
  put(dataBytes, 4);
  for (const double sample : samples) {
    // Float samples are stored unscaled; memcpy gives their bit pattern as an integer so that put
    // can write it.
    if (layout.tag == 3) {
      const auto value = static_cast<float>(sample);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value, 4);
      put(bits, 4);
    } else if (layout.bits == 8) {
      // 8-bit WAV samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
      put(static_cast<std::uint32_t>(std::lround(sample * 127) + 128), 1);
    } else {
      const double scale = layout.bits == 32 ? 2147483647.0 : 32767.0;
      // Going through int32_t keeps a negative value's two's complement form, whose low bytes are
      // then written: -1 at 16 bits is -32767, stored as 01 80.
      put(static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(sample * scale))), sampleBytes);
    }
  }
  return out;
}

namespace {

Bytes encodeSolid(int width, int height, std::uint32_t rgba, bool jpeg) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // The colour is packed with red in the top byte: 0xFF8000FF is red 255, green 128, blue 0, alpha
  // 255.
  SDL_FillRect(surface, nullptr,
               SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF));
  TempDir dir;
  const auto path = dir.path() / "solid";
  const int saved = jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str());
  // Freed before the result is checked, so a failed save does not leak the surface.
  SDL_FreeSurface(surface);
  if (saved != 0)
    throw std::runtime_error("cannot encode a picture");
  return readFile(path);
}

} // namespace

Bytes solidPng(int width, int height, std::uint32_t rgba) {
  return encodeSolid(width, height, rgba, false);
}

// JPEG has no alpha channel, so the colour's lowest byte is not kept in the picture.
Bytes solidJpeg(int width, int height, std::uint32_t rgba) {
  return encodeSolid(width, height, rgba, true);
}

} // namespace fixtures
