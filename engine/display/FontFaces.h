#pragma once

// Engine-private: opened SDL_ttf faces, shared by every text field.

#include <string>
#include <vector>

struct _TTF_Font;

namespace engine {

// The faces of `family` at a pixel size in the order they are tried, each opened once and kept; files that
// cannot be opened are left out, so the list is empty when none can.
std::vector<_TTF_Font*> openFaces(const std::string& family, int pixelSize, bool bold);

} // namespace engine
