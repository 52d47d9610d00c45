#pragma once

#include "engine/display/DisplayObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class DisplayObjectContainer;
class Stage;

// What one frame cost. A texture switch is a batch bound to another texture than the one before it (the
// first textured batch of a frame counts as one).
struct FrameStats {
  int batches = 0;
  int textureSwitches = 0;
  int vertices = 0;
  int quads = 0;
  // Quads drawn as copies (see Renderer::copyRects); their batches count as ever.
  int copies = 0;
  // Filtered objects drawn into new pixels (the others reused theirs).
  int filtersDrawn = 0;
};

// One SDL_RenderGeometry call as it was made, for tools that replay or inspect a frame.
struct BatchRecord {
  SDL_Texture* texture;
  const ScreenVertex* vertices;
  int numVertices;
  const int* indices;
  int numIndices;
  // The SDL_BlendMode it was drawn with.
  int blendMode;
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
  // Draws as render() does when anything shown may have changed since this renderer last drew `stage` (the tree,
  // a picture's pixels, the output size); returns whether it drew.
  bool renderChanged(Stage& stage);
  // The next renderChanged draws: what was drawn is gone (a window exposed again).
  void invalidate() { drawn_ = {}; }
  // The device lost every texture: they are uploaded again as they are drawn, from their pixels or decoded again.
  void deviceReset();
  const FrameStats& stats() const { return stats_; }
  std::size_t uploadedTextures() const { return uploads_.size(); }
  std::size_t cachedFilters() const { return filterCache_.size(); }
  // Called after every SDL_RenderGeometry call: one a batch, or one a run of quads between copies.
  std::function<void(const BatchRecord&)> onBatch;
  // Walks, transforms and batches as usual but hands nothing to SDL (no clear, no geometry): what a frame costs
  // the CPU without the rasteriser, for benchmarks.
  bool discardGeometry = false;
  // Draws each axis-aligned, untinted quad of a texture on whole texels as a copy of that box rather than as two
  // triangles: several times faster on SDL's software renderer, though not to the pixel the same as its triangles,
  // so a window's renderer does it and headless frames keep their triangles.
  bool copyRects = false;
  // Lets go of a texture's pixels once uploaded where they can be decoded again (TextureData::reload): a window's
  // renderer keeps its own copy of them.
  bool releasePixels = false;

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

  void drawContent(DisplayObject& object, const State& state);
  void drawChildren(const DisplayObjectContainer& container, const State& parent);
  // Narrows the clip to `rect` (in the state's space); false when nothing is left inside.
  static bool narrowClip(const Rectangle& rect, State& state);
  void drawFiltered(DisplayObject& object, const State& state);
  void addQuad(const QuadMesh& quad, const State& state);
  // Room for `quads` quads in the batch, after a flush when `data` (null: no texture) or the state differs from the
  // batch's; null when the texture cannot be drawn. `opaque` quads cover what is below them whole where their texture
  // is opaque too.
  ScreenVertex* reserve(const TextureData* data, bool smoothing, int quads, bool opaque, const State& state);
  const ScreenVertex* splitLargeQuads(const ScreenVertex* quads, int count, int textureExtent, int& numVertices);
  static int softwarePieces(const ScreenVertex* quad, int textureExtent);
  static ScreenVertex blend(const ScreenVertex* corners, float s, float t);
  const int* quadIndices(int quads);
  void flush();
  // Draws `count` quads of the batch as triangles.
  void drawQuads(const Batch& b, const ScreenVertex* quads, int count);
  // Draws the quad as a copy of a box of its texture, when it is one; returns whether it could.
  bool copy(const Batch& b, const ScreenVertex* quad);
  // Sets the batch's clip, blending and scaling.
  void prepare(const Batch& b);
  static int blendModeOf(const Batch& b);
  SDL_Texture* upload(const TextureData& data);
  void sweep();

  // What the last frame showed, as far as renderChanged can tell.
  struct Drawn {
    const Stage* stage = nullptr;
    std::uint64_t contentVersion = 0;
    std::uint64_t textureEndings = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Drawn&) const = default;
  };
  Drawn shown(const Stage& stage) const;

  SDL_Renderer* target_;
  bool software_ = false;
  Drawn drawn_;
  double pixelsPerUnit_ = 1;
  double contentScale_ = 1;
  FrameStats stats_;
  std::unique_ptr<Batch> batch_;
  // Quad q's two triangles are always corners 4q + (0 1 2) and (1 3 2): one list serves every batch.
  std::vector<int> indices_;
  std::vector<ScreenVertex> pieces_;
  std::vector<ScreenVertex> grid_;
  SDL_Texture* lastTexture_ = nullptr;
  std::unordered_map<std::uint64_t, Upload> uploads_;
  // The uploads bound last, by id modulo their number (ids start at 1): most quads find theirs here without a
  // hash lookup. Emptied whenever uploads are destroyed.
  struct RecentUpload {
    std::uint64_t id = 0;
    SDL_Texture* texture = nullptr;
  };
  std::array<RecentUpload, 64> recent_{};
  // Uploads are looked over only after a texture ended somewhere.
  std::uint64_t sweptAtEnding_ = ~std::uint64_t{0};
  std::unordered_map<const DisplayObject*, FilterEntry> filterCache_;
};

} // namespace engine
