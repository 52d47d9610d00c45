/*
 * Lays out a library's symbols in a grid, images first and then movies. For each symbol collect()
 * walks the movie's layers down to plain images and lists where each lands; contactSheet() then
 * measures the box around them, fits it into the cell and draws the pieces in the order they were
 * listed. The pixel pointers are borrowed from the writer, which must outlive the call.
 */
#include "tools/assetgen/ContactSheet.h"

#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kCell = 132;
constexpr int kCaption = 18;
constexpr int kColumns = 14;

struct Placement {
  SDL_Surface* pixels;
  double x, y, scale;
};

double number(const Json& key, const char* name, int index, double fallback) {
  return key.contains(name) ? key[name][index].get<double>() : fallback;
}

// The pictures a symbol shows on its first frame, a layer's keyframe mapping a child's point p to
// loc + scale * (p - pivot).
void collect(const LibraryWriter& writer, const std::map<std::string, const Json*>& movies, const std::string& symbol,
             double x, double y, double scale, std::vector<Placement>& out, int depth) {
  if (SDL_Surface* pixels = writer.pixels(symbol)) {
    out.push_back({pixels, x, y, scale});
    return;
  }
  auto movie = movies.find(symbol);
  // The depth limit ends a chain of movies that refer back to themselves.
  if (movie == movies.end() || depth > 8) {
    return;
  }
  for (const Json& layer : movie->second->at("layers")) {
    const Json& keys = layer.at("keyframes");
    if (keys.empty() || keys[0].at("index").get<int>() != 0 || !keys[0].contains("ref")) {
      continue;
    }
    const Json& key = keys[0];
    double s = number(key, "scale", 0, 1);
    // With scale 1, loc 50, s 2 and pivot 10, the child's corner lands at 50 - 2 * 10 = 30 from x.
    double cx = x + scale * (number(key, "loc", 0, 0) - s * number(key, "pivot", 0, 0));
    double cy = y + scale * (number(key, "loc", 1, 0) - s * number(key, "pivot", 1, 0));
    collect(writer, movies, key["ref"].get<std::string>(), cx, cy, scale * s, out, depth + 1);
  }
}

} // namespace

Surface contactSheet(Painter& painter, const LibraryWriter& writer) {
  std::map<std::string, const Json*> movies;
  std::vector<std::string> symbols = writer.imageSymbols();
  for (const Json& movie : writer.movies()) {
    // Addresses into the writer's list, which must stay in place until the sheet is done.
    movies[movie.at("id").get<std::string>()] = &movie;
    symbols.push_back(movie.at("id").get<std::string>());
  }
  int rows = (static_cast<int>(symbols.size()) + kColumns - 1) / kColumns;
  Surface sheet = Painter::blank(kColumns * kCell, std::max(rows, 1) * (kCell + kCaption));
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 40, 46, 60, 255));
  Canvas canvas(*sheet);
  for (size_t i = 0; i < symbols.size(); ++i) {
    int left = static_cast<int>(i % kColumns) * kCell;
    int top = static_cast<int>(i / kColumns) * (kCell + kCaption);
    std::vector<Placement> parts;
    collect(writer, movies, symbols[i], 0, 0, 1, parts, 0);
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    for (const Placement& p : parts) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x + p.pixels->w * p.scale);
      y1 = std::max(y1, p.y + p.pixels->h * p.scale);
    }
    if (!parts.empty()) {
      double room = kCell - 8;
      // The first 1.0 stops small symbols being enlarged, the others keep empty extents from
      // dividing by zero. A symbol 248 wide has room for 124 and is halved.
      double fit = std::min({1.0, room / std::max(x1 - x0, 1.0), room / std::max(y1 - y0, 1.0)});
      // Taking x0 * fit away brings the leftmost edge to the cell, so symbols with negative
      // coordinates are centred like the rest.
      double ox = left + (kCell - (x1 - x0) * fit) / 2 - x0 * fit;
      double oy = top + (kCell - (y1 - y0) * fit) / 2 - y0 * fit;
      for (const Placement& p : parts) {
        canvas.place(*p.pixels, ox + p.x * fit, oy + p.y * fit, p.scale * fit);
      }
    }
    painter.caption(*sheet, symbols[i], {left, top + kCell, kCell, kCaption}, 11);
  }
  return sheet;
}

} // namespace assetgen
