#include "Fixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>
#include <zip.h>

namespace fixtures {

TempDir::TempDir() {
  std::random_device seed;
  path_ = std::filesystem::temp_directory_path() / ("korvaxa-platform-" + std::to_string(seed()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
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
    if (name.ends_with("/")) {
      zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
      throw std::runtime_error("cannot add a zip entry");
  }
  if (zip_close(archive) != 0)
    throw std::runtime_error("cannot write a zip");
  return readFile(path);
}

Bytes sineWav(int milliseconds, double frequency, int rate) {
  const auto samples = static_cast<std::uint32_t>(static_cast<std::int64_t>(rate) * milliseconds / 1000);
  Bytes out;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
  tag("RIFF");
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2); // PCM
  put(1, 2); // mono
  put(static_cast<std::uint32_t>(rate), 4);
  put(static_cast<std::uint32_t>(rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double value = 0.8 * std::sin(2 * M_PI * frequency * i / rate);
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value * 32767))), 2);
  }
  return out;
}

namespace {

Bytes encodeSolid(int width, int height, std::uint32_t rgba, bool jpeg) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr,
               SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF));
  TempDir dir;
  const auto path = dir.path() / "solid";
  const int saved = jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0)
    throw std::runtime_error("cannot encode a picture");
  return readFile(path);
}

} // namespace

Bytes solidPng(int width, int height, std::uint32_t rgba) {
  return encodeSolid(width, height, rgba, false);
}

Bytes solidJpeg(int width, int height, std::uint32_t rgba) {
  return encodeSolid(width, height, rgba, true);
}

} // namespace fixtures
