/*
 * Finds texts that have something painted over them by following the order of drawing. The display
 * tree is flattened into a list of its visible leaves, each with its transform and stage bounds,
 * and every non-blank text is compared with the leaves that come after it. Bounds rule out the
 * cheap cases, the list of allowed covers removes the intended ones, and the rest is sampled point
 * by point against the texture's pixels. Pixels that had to be decoded again are kept for the
 * length of one call.
 */
#include "CoveredTexts.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Geometry.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

using engine::DisplayObject;
using engine::Rectangle;

// Below this opacity along its path an object is taken as not seen.
constexpr double kSeenAlpha = 0.1;
// A cover counts once it hides this share of a text's area: anti-aliased edges and a badge's corner touching a
// line's descent are not covers.
constexpr double kCoverShare = 0.03;

// One visible leaf of the tree. The object is not owned, so the tree must not change while the
// list is in use.
struct Drawn {
  DisplayObject* object;
  engine::Matrix toStage;
  Rectangle stageBounds;
};

// The topmost ancestor is left out of the path and an unnamed object becomes "?", as in
// "menu/?/label".
std::string pathOf(const DisplayObject& object) {
  std::string path = object.name().empty() ? "?" : object.name();
  for (const DisplayObject* up = object.parent(); up && up->parent(); up = up->parent())
    path = (up->name().empty() ? "?" : up->name()) + "/" + path;
  return path;
}

// Opacity multiplies on the way down: a container at 0.3 with a child at 0.3 gives 0.09, which is
// under the limit, so the child is dropped with all that it holds. Children are visited in order,
// which makes the list's order the painting order.
void collect(DisplayObject& object, double alpha, std::vector<Drawn>& out) {
  alpha *= object.alpha();
  if (!object.visible() || alpha < kSeenAlpha)
    return;
  if (auto* container = object.asContainer()) {
    for (const auto& child : container->children())
      collect(*child, alpha, out);
    return;
  }
  const engine::Matrix toStage = object.transformationMatrixTo(nullptr);
  out.push_back({&object, toStage, engine::transformedBounds(toStage, object.getBounds(&object))});
}

// An object is not below itself: the walk starts at its parent.
bool below(const DisplayObject& object, const DisplayObject& ancestor) {
  for (const DisplayObject* up = object.parent(); up; up = up->parent())
    if (up == &ancestor)
      return true;
  return false;
}

Rectangle intersection(const Rectangle& r, const Rectangle& s) {
  const double left = std::max(r.x, s.x), top = std::max(r.y, s.y);
  const double right = std::min(r.x + r.width, s.x + s.width), bottom = std::min(r.y + r.height, s.y + s.height);
  // Rectangles that do not meet give a negative side, which is raised to 0. Two negative sides
  // would otherwise multiply to a positive area.
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// The pixels of a picture's root texture, decoded again when the renderer let them go.
const std::vector<std::uint8_t>& pixelsOf(const engine::TextureData& data,
                                          std::map<const engine::TextureData*, std::vector<std::uint8_t>>& decoded) {
  // Data without a reload function is answered as it is, even when empty; opaqueAt checks the size
  // before it reads.
  if (!data.rgba.empty() || !data.reload)
    return data.rgba;
  // Each texture is decoded once per map. References into a std::map stay valid when later entries
  // are added, so the answer may be handed out.
  auto [it, added] = decoded.try_emplace(&data);
  if (added)
    it->second = data.reload();
  return it->second;
}

// Whether `drawn` puts an opaque pixel at the stage point.
bool opaqueAt(const Drawn& drawn, engine::Point stagePoint,
              std::map<const engine::TextureData*, std::vector<std::uint8_t>>& decoded) {
  const engine::Point local = drawn.toStage.inverted().apply(stagePoint);
  // A text covers with the whole box of its lines, gaps between the letters included.
  if (auto* field = dynamic_cast<engine::TextField*>(drawn.object))
    return engine::contains(field->textBounds(), local);
  auto* quad = dynamic_cast<engine::Quad*>(drawn.object);
  // The right and bottom edges are outside, so u and v stay below the texture's size. Objects that
  // are neither text nor quad cover nothing.
  if (!quad || local.x < 0 || local.y < 0 || local.x >= quad->quadWidth() || local.y >= quad->quadHeight())
    return false;
  auto* image = dynamic_cast<engine::Image*>(quad);
  if (!image)
    return true;
  const engine::Texture& texture = *image->texture();
  if (texture.disposed() || texture.width() <= 0 || texture.height() <= 0)
    return false;
  // Into the untrimmed box, then into the region's pixels.
  double u = local.x / quad->quadWidth() * texture.width(), v = local.y / quad->quadHeight() * texture.height();
  // With a quad 40 wide, a texture 20 wide, a frame x of -2 and a scale of 2, local x 30 gives u
  // 15, then 13, then pixel 26. A point in the trimmed margin falls outside the region and counts
  // as clear.
  if (const auto& frame = texture.frame()) {
    u += frame->x;
    v += frame->y;
  }
  const Rectangle& region = texture.region();
  const double px = u * texture.scale(), py = v * texture.scale();
  if (px < 0 || py < 0 || px >= region.width || py >= region.height)
    return false;
  const engine::TextureData& data = *texture.data();
  const std::vector<std::uint8_t>& rgba = pixelsOf(data, decoded);
  const int x = static_cast<int>(region.x + px), y = static_cast<int>(region.y + py);
  if (rgba.size() < static_cast<std::size_t>(data.width) * data.height * 4 || x >= data.width || y >= data.height)
    return false;
  // Four bytes per pixel, the last being alpha. In a picture 10 wide, x 3 and y 2 read byte (20 +
  // 3) * 4 + 3 = 95. Pixels less than about half opaque do not cover.
  return rgba[(static_cast<std::size_t>(y) * data.width + x) * 4 + 3] >= 128;
}

// Both paths must fit the same entry; a text from one entry and a cover from another do not
// combine.
bool allowed(const std::string& textPath, const std::string& coverPath, const std::vector<AllowedCover>& list) {
  return std::any_of(list.begin(), list.end(), [&](const AllowedCover& entry) {
    return textPath.ends_with(entry.textPath) && coverPath.ends_with(entry.coverPath);
  });
}

} // namespace

std::vector<CoveredText> coveredTexts(engine::DisplayObject& root, const std::vector<AllowedCover>& allowedCovers,
                                      const engine::DisplayObject* textsOf) {
  std::vector<Drawn> drawn;
  collect(root, 1, drawn);
  std::map<const engine::TextureData*, std::vector<std::uint8_t>> decoded;
  std::vector<CoveredText> covers;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    auto* field = dynamic_cast<engine::TextField*>(drawn[i].object);
    if (!field || field->text().find_first_not_of(" \n") == std::string::npos || (textsOf && !below(*field, *textsOf)))
      continue;
    const Rectangle lines = engine::transformedBounds(drawn[i].toStage, field->textBounds());
    const double area = lines.width * lines.height;
    // Also keeps the share below from being divided by zero when the text has no extent.
    if (area < 1)
      continue;
    const std::string textPath = pathOf(*field);
    // Only later leaves can lie on top, so a text's own background, drawn before it, is not
    // reported.
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const Rectangle overlap = intersection(lines, drawn[j].stageBounds);
      // Bounds that are too small can be skipped without sampling. A text of 200 by 20 has an area
      // of 4000 and needs 120 hidden, so a 10 by 10 badge is passed over.
      if (overlap.width * overlap.height < kCoverShare * area)
        continue;
      const std::string coverPath = pathOf(*drawn[j].object);
      if (allowed(textPath, coverPath, allowedCovers))
        continue;
      // Sampled on a one-point grid over the overlap.
      int hidden = 0;
      // Samples sit at the centres of whole stage points. When the overlap starts at 10.7 the
      // first sample is 10.5, just outside, which is why each point is tested against the overlap
      // again.
      for (double y = std::floor(overlap.y) + 0.5; y < overlap.y + overlap.height; ++y)
        for (double x = std::floor(overlap.x) + 0.5; x < overlap.x + overlap.width; ++x)
          hidden += engine::contains(overlap, {x, y}) && opaqueAt(drawn[j], {x, y}, decoded);
      // Each sample stands for one unit of area, so 200 hidden points of 4000 are a share of 0.05.
      // Covers are judged one by one; their shares are not added up.
      if (hidden >= kCoverShare * area)
        covers.push_back({field->text(), textPath, coverPath, hidden / area});
    }
  }
  return covers;
}

std::string describe(const std::vector<CoveredText>& covers) {
  std::ostringstream out;
  for (const CoveredText& cover : covers)
    out << "\n  \"" << cover.text << "\" (" << cover.textPath << ") under " << cover.coverPath << ", "
        << std::lround(cover.share * 100) << "%";
  return out.str();
}
