/*
 * Set-up shared by display tests: registers font families by file path and builds a two-colour
 * texture in memory.
 */
#pragma once

#include "engine/display/Fonts.h"
#include "engine/display/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fixtures {

inline void registerFonts() {
  engine::Fonts::registerFamily("ArimoBold", "/usr/share/fonts/truetype/croscore/Arimo-Bold.ttf");
  engine::Fonts::registerFamily("GarudaBold", "/usr/share/fonts/truetype/tlwg/Garuda-Bold.ttf");
}

// A 64 x 32 atlas: the left half white, the right half one colour.
inline std::shared_ptr<engine::Texture> twoTileAtlas(std::uint32_t right) {
  std::vector<std::uint8_t> rgba(64 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // Colours are 0xRRGGBB: 0xFF8000 is stored as 255, 128, 0, and then full alpha.
      const std::uint32_t c = x < 32 ? 0xFFFFFF : right;
      // Rows follow one another: pixel (32, 1) starts at byte (64 + 32) * 4 = 384.
      std::uint8_t* p = &rgba[(y * 64 + x) * 4];
      p[0] = c >> 16 & 0xFF;
      p[1] = c >> 8 & 0xFF;
      p[2] = c & 0xFF;
      p[3] = 255;
    }
  return engine::Texture::fromPixels(64, 32, std::move(rgba));
}

} // namespace fixtures
