#pragma once

#include "tools/assetgen/Painter.h"

#include <nlohmann/json.hpp>

namespace assetgen {

// A simplified flag from its design: "stripes" ("h" or "v") of "colors" in proportions "weights" (equal when
// left out), then "marks" in order, positions as fractions of the width and height, sizes of the height:
//   {"rect": [x0, y0, x1, y1]}                            a field, such as a canton
//   {"cross": [x, y], "width": w, "within": [x0, y0, x1, y1]}  a cross through (x, y), by default across the flag
//   {"saltire": w}                                        a diagonal cross corner to corner
//   {"disc": [x, y], "radius": r, "ring": t}              a disc, or a ring t thick
//   {"star": [x, y], "radius": r}                         a five-pointed star
//   {"triangle": depth}                                   a triangle from the hoist, depth a fraction of the width
// each with its "color". Throws std::runtime_error for a mark of another kind.
Surface paintFlag(int width, int height, const nlohmann::ordered_json& design);

} // namespace assetgen
