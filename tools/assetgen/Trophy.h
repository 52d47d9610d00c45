#pragma once

#include "tools/assetgen/Painter.h"

#include <nlohmann/json.hpp>

namespace assetgen {

// A trophy of the trophy room from its design: a cup of "colors" [metal, shade] on a plinth (or with "form"
// "medal" a medal on its ribbon), with its "emblem" on the bowl or the medal: the name of a glyph, or of an animal
// ("dog", "cat", "rat", "turtle") whose head is drawn in the fur "fur". Throws std::invalid_argument for an emblem that
// is neither.
Surface paintTrophy(int width, int height, const nlohmann::ordered_json& design);

} // namespace assetgen
