#pragma once

#include "engine/display/DisplayObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Stage;

// What one frame cost. A texture switch is a batch bound to another texture than the one before it (the
// first textured batch of a frame counts as one).
struct FrameStats {
  int batches = 0;
  int textureSwitches = 0;
  int vertices = 0;
  int quads = 0;
};

// One SDL_RenderGeometry call as it was made, for tools that replay or inspect a frame.
struct BatchRecord {
  SDL_Texture* texture;
  const SDL_Vertex* vertices;
  int numVertices;
  const int* indices;
  int numIndices;
};

// Draws a display tree on an SDL_Renderer (a window's, or a software one): painter's order, invisible and
// fully transparent objects skipped, consecutive quads with the same texture, smoothing, blend mode and clip
// sent as one SDL_RenderGeometry call. Uploads are kept per TextureData::id and dropped once the texture is
// released or gone. Filtered objects are drawn once into pixels, filtered on the CPU and kept until they change.
class Renderer {
public:
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the stage's colour and draws it scaled to the target's output size. Does not present.
  void render(Stage& stage);
  const FrameStats& stats() const { return stats_; }
  std::size_t uploadedTextures() const { return uploads_.size(); }
  std::size_t cachedFilters() const { return filterCache_.size(); }
  // Called after every batch is drawn.
  std::function<void(const BatchRecord&)> onBatch;
  // Walks, transforms and batches as usual but hands nothing to SDL (no clear, no geometry): what a frame costs
  // the CPU without the rasteriser, for benchmarks.
  bool discardGeometry = false;

private:
  struct Batch;
  struct Upload;
  struct FilterEntry;
  class Sink;
  struct Clip {
    int x, y, w, h;
    bool operator==(const Clip&) const = default;
  };
  struct State {
    Matrix matrix;
    double alpha;
    BlendMode blend;
    std::optional<Clip> clip;
  };

  void draw(DisplayObject& object, const State& parent);
  void drawContent(DisplayObject& object, const State& state);
  void drawFiltered(DisplayObject& object, const State& state);
  using Corners = std::array<Point, 4>;
  struct GridPoint {
    MeshVertex vertex;
    Point screen;
  };
  void addQuads(std::span<const QuadMesh> quads, const State& state);
  void appendPieces(const std::array<MeshVertex, 4>& corners, int pieces, const State& state);
  static Corners onScreen(const std::array<MeshVertex, 4>& corners, const Matrix& m);
  static int softwarePieces(const Corners& screen, int textureExtent);
  static MeshVertex blend(const std::array<MeshVertex, 4>& corners, float s, float t);
  void appendVertices(const std::array<MeshVertex, 4>& corners, bool oneColor, const Corners& screen, double alpha);
  void flush();
  void submit(const Batch& b);
  SDL_Texture* upload(const std::shared_ptr<TextureData>& data);
  void sweep();

  SDL_Renderer* target_;
  bool software_ = false;
  double pixelsPerUnit_ = 1;
  FrameStats stats_;
  std::unique_ptr<Batch> batch_;
  std::vector<GridPoint> grid_;
  SDL_Texture* lastTexture_ = nullptr;
  struct LastUpload {
    std::uint64_t id = 0;
    SDL_Texture* texture = nullptr;
  } lastUpload_;
  std::map<std::uint64_t, Upload> uploads_;
  std::map<const DisplayObject*, FilterEntry> filterCache_;
};

} // namespace engine
