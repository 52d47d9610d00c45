#pragma once

// Engine-private: opened SDL_ttf faces, shared by every text field.

#include <string>

struct _TTF_Font;

namespace engine {

// The face of `family` at a pixel size, opened once and kept; null when no font file can be opened.
_TTF_Font* openFace(const std::string& family, int pixelSize, bool bold);

} // namespace engine
