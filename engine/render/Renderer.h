#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/display/SdlOwned.h"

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
  // Pixels drawn again (see Renderer::partialRedraws): all of the output after a full redraw.
  long long redrawnPixels = 0;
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
  // `pixelFormat` is the SDL pixel format of what `target` draws on, where it has no window to tell (a surface's).
  explicit Renderer(SDL_Renderer* target, std::uint32_t pixelFormat = 0);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the stage's colour and draws it scaled to the target's output size (with partialRedraws, only where
  // something changed). Does not present.
  void render(Stage& stage);
  // Draws as render() does when anything shown may have changed since this renderer last drew `stage` (the tree,
  // a picture's pixels, the output size); returns whether it drew.
  bool renderChanged(Stage& stage);
  // The next renderChanged draws: what was drawn is gone (a window exposed again).
  void invalidate() {
    drawn_ = {};
    canvasWhole_ = false;
  }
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
  // so a window's renderer does it and headless frames keep their triangles. With partialRedraws only unscaled
  // copies on whole pixels are made: SDL cuts a scaled one by a clip on its own rounding.
  bool copyRects = false;
  // Lets go of a texture's pixels once uploaded where they can be decoded again (TextureData::reload): a window's
  // renderer keeps its own copy of them.
  bool releasePixels = false;
  // Keeps the frame in a texture of its own and draws again only the rectangles where what was drawn differs from
  // the last frame (the old and new places of every object whose quads, texture, blending or clip changed, that
  // came, went or changed places in the drawing order), with nothing outside them drawn, then copies that texture
  // to the target. A frame that differs nowhere is not drawn; after a new output size or a lost device the kept
  // texture is drawn whole. A frame whose damage covers more than `partialRedrawShare` of the output is drawn
  // whole straight to the target, as without partialRedraws: on llvmpipe the copy costs about half of what the
  // game's frames cost to draw, so redrawing a quarter of them pays and more does not.
  bool partialRedraws = false;
  double partialRedrawShare = 0.25;

private:
  struct Batch;
  struct Upload;
  struct FilterEntry;
  struct Frame;
  class Sink;
  struct Clip {
    int x, y, w, h;
    bool operator==(const Clip&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    Clip within(const Clip& other) const;
    Clip joined(const Clip& other) const;
  };
  // One leaf's quads of one batch state, as a frame with partialRedraws records them.
  struct Run {
    SDL_Texture* texture;
    std::uint64_t textureId;
    int textureWidth, textureHeight;
    bool smoothing;
    bool opaque;
    BlendMode blend;
    std::optional<Clip> clip;
    std::uint32_t first, count;
  };
  // Everything one leaf drew in a frame: its runs and the pixels they may touch.
  struct Drawing {
    const DisplayObject* owner;
    std::uint32_t firstRun, runs;
    Clip bounds;
  };
  struct State {
    Matrix matrix;
    double alpha;
    BlendMode blend;
    std::optional<Clip> clip;
  };

  // Draws as render() does; returns whether it drew anything.
  bool draw(Stage& stage);
  // The kept texture of the output's size, made again when the size changed; false when there can be none.
  bool keepCanvas(int width, int height);
  // Draws the frame into the kept texture where it differs from the last; returns whether it drew anything.
  bool drawDamaged(Stage& stage, int width, int height);
  void walk(Stage& stage, int width, int height);
  // Fills `area` (all of the target when unset) with `color`.
  void clear(std::uint32_t color, const std::optional<Clip>& area);
  // Where each recorded leaf may draw: its quads' box, cut to their clips and to the output.
  void findBounds(int width, int height);
  // The pixels `n` corners may touch, within the output.
  static Clip pixelBox(const ScreenVertex* v, std::size_t n, int width, int height);
  // Marks the tiles that a leaf's quads of frame `f` touch.
  void damage(const Frame& f, const Drawing& d, int width, int height);
  // The marked tiles as rectangles: runs along each row, grown down over the same runs of the rows below.
  void damageFromTiles(int width, int height);
  // The rectangles where the recorded frame differs from the last; false when it must be drawn whole.
  bool findDamage(int width, int height);
  bool sameDrawing(const Drawing& now, const Drawing& before) const;
  // Draws the recorded frame's runs that reach into `area` (all of them when unset), cut to it.
  void replay(const std::optional<Clip>& area);
  ScreenVertex* record(SDL_Texture* texture, const TextureData* data, bool smoothing, int quads, bool opaque,
                       const State& state);
  // Room for `quads` quads in the batch, after a flush when the batch's state differs.
  ScreenVertex* batchFor(SDL_Texture* texture, int textureWidth, int textureHeight, bool smoothing, BlendMode blend,
                         const std::optional<Clip>& clip, int quads, bool opaque);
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
  std::uint32_t pixelFormat_;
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
  // With partialRedraws: the frame being drawn and the last one, what leaf is drawing now, the kept texture the
  // frames are drawn into and the rectangles to draw again.
  std::unique_ptr<Frame> frame_, lastFrame_;
  bool recording_ = false;
  const DisplayObject* owner_ = nullptr;
  SdlOwned<SDL_Texture> canvas_;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  bool canvasWhole_ = false;
  std::uint32_t canvasColor_ = 0;
  std::vector<Clip> damage_;
  // Damage is marked on tiles of kTile pixels a side, row by row.
  static constexpr int kTile = 16;
  std::vector<std::uint8_t> tiles_;
  int tilesAcross_ = 0, tilesDown_ = 0;
  std::unordered_map<const DisplayObject*, std::uint32_t> lastIndex_;
};

} // namespace engine
