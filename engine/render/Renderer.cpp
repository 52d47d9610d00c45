#include "engine/render/Renderer.h"

#include "engine/core/Trace.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/SdlOwned.h"
#include "engine/display/Stage.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numeric>

namespace engine {

namespace {

// Larger filtered objects are drawn without their filters rather than allocating a huge buffer.
constexpr int kMaxFilterPixels = 4096 * 4096;

// Past this many rectangles, damage is drawn as the one box around them.
constexpr std::size_t kMostDamageRects = 48;

SDL_BlendMode sdlBlend(BlendMode mode) {
  switch (mode) {
  case BlendMode::Add:
    return SDL_BLENDMODE_ADD;
  case BlendMode::Multiply:
    return SDL_BLENDMODE_MUL;
  case BlendMode::None:
    return SDL_BLENDMODE_NONE;
  default:
    return SDL_BLENDMODE_BLEND;
  }
}

// The boxes of texture and screen a quad covers when it can be drawn as a copy: untinted, its corners on a
// screen-aligned box, its texels on a texture-aligned one the same way round, on whole texels.
bool copyBoxes(const ScreenVertex* q, int textureWidth, int textureHeight, SDL_Rect& from, SDL_FRect& to) {
  const ScreenVertex::Color c = q[0].color;
  for (int i = 1; i < 4; ++i)
    if (q[i].color.r != c.r || q[i].color.g != c.g || q[i].color.b != c.b || q[i].color.a != c.a)
      return false;
  if (c.r != 255 || c.g != 255 || c.b != 255)
    return false;
  if (q[0].y != q[1].y || q[2].y != q[3].y || q[0].x != q[2].x || q[1].x != q[3].x || q[1].x <= q[0].x ||
      q[2].y <= q[0].y)
    return false;
  if (q[0].v != q[1].v || q[2].v != q[3].v || q[0].u != q[2].u || q[1].u != q[3].u || q[1].u <= q[0].u ||
      q[2].v <= q[0].v)
    return false;
  const auto texel = [](float unit, int size, int& out) {
    const double at = static_cast<double>(unit) * size;
    out = static_cast<int>(std::lround(at));
    return std::abs(at - out) < 1e-3;
  };
  int right = 0, bottom = 0;
  if (!texel(q[0].u, textureWidth, from.x) || !texel(q[0].v, textureHeight, from.y) ||
      !texel(q[1].u, textureWidth, right) || !texel(q[2].v, textureHeight, bottom))
    return false;
  from.w = right - from.x;
  from.h = bottom - from.y;
  to = {q[0].x, q[0].y, q[1].x - q[0].x, q[2].y - q[0].y};
  return true;
}

// Whether a copy of these boxes, cut by a clip, shows the pixels it shows uncut: only one texel for a pixel on
// whole pixels is, as SDL's software renderer cuts a scaled copy's source on its own rounding.
bool cutsEvenly(const SDL_Rect& from, const SDL_FRect& to) {
  return to.w == static_cast<float>(from.w) && to.h == static_cast<float>(from.h) && to.x == std::floor(to.x) &&
         to.y == std::floor(to.y);
}

// A growing array of plain values that keeps its storage from frame to frame and leaves what it hands out
// uninitialised, for the caller to write.
template <class T> class PodBuffer {
public:
  T* extend(std::size_t n) {
    if (size_ + n > capacity_)
      grow(size_ + n);
    T* out = data_.get() + size_;
    size_ += n;
    return out;
  }
  const T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }

private:
  void grow(std::size_t needed) {
    const std::size_t capacity = std::max(needed, capacity_ * 2);
    auto data = std::make_unique_for_overwrite<T[]>(capacity);
    std::copy_n(data_.get(), size_, data.get());
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

} // namespace

struct Renderer::Batch {
  SDL_Texture* texture = nullptr;
  bool smoothing = true;
  BlendMode blend = BlendMode::Normal;
  std::optional<Clip> clip;
  int textureWidth = 0;
  int textureHeight = 0;
  int textureExtent = 0;
  // Every quad so far covers what is below it whole, so a normal blend would only copy.
  bool opaque = true;
  PodBuffer<ScreenVertex> vertices;
};

struct Renderer::Frame {
  PodBuffer<ScreenVertex> vertices;
  std::vector<Run> runs;
  std::vector<Drawing> drawings;
  void clear() {
    vertices.clear();
    runs.clear();
    drawings.clear();
  }
};

struct Renderer::Upload {
  std::weak_ptr<const TextureData> data;
  SdlOwned<SDL_Texture> texture;
};

struct Renderer::FilterEntry {
  std::weak_ptr<DisplayObject> owner;
  std::uint64_t contentVersion = 0;
  double pixelsPerPoint = 0;
  std::shared_ptr<Texture> texture;
  Rectangle placement;
};

class Renderer::Sink : public MeshSink {
public:
  Sink(Renderer& renderer, const State& state) : renderer_(renderer), state_(state) {}
  void add(const QuadMesh& quad) override { renderer_.addQuad(quad, state_); }
  const Matrix& toScreen() const override { return state_.matrix; }
  double alpha() const override { return state_.alpha; }
  double contentScale() const override { return renderer_.contentScale_; }
  ScreenVertex* quadsOnScreen(const TextureData& texture, bool smoothing, int count) override {
    return renderer_.reserve(&texture, smoothing, count, false, state_);
  }

private:
  Renderer& renderer_;
  const State& state_;
};

Renderer::Renderer(SDL_Renderer* target, std::uint32_t pixelFormat)
    : target_(target), pixelFormat_(pixelFormat), batch_(std::make_unique<Batch>()) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Renderer::~Renderer() = default;

void Renderer::deviceReset() {
  uploads_.clear();
  recent_ = {};
  lastTexture_ = nullptr;
  canvas_.reset();
  invalidate();
}

void Renderer::sweep() {
  std::erase_if(filterCache_, [](const auto& entry) { return entry.second.owner.expired(); });
  if (TextureData::endings() == sweptAtEnding_)
    return;
  sweptAtEnding_ = TextureData::endings();
  recent_ = {};
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    const auto data = it->second.data.lock();
    if (!data || data->released) {
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
}

Renderer::Drawn Renderer::shown(const Stage& stage) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(target_, &w, &h);
  return {&stage, stage.contentVersion(), TextureData::endings(), w, h};
}

bool Renderer::renderChanged(Stage& stage) {
  if (shown(stage) == drawn_)
    return false;
  return draw(stage);
}

void Renderer::render(Stage& stage) {
  draw(stage);
}

bool Renderer::draw(Stage& stage) {
  sweep();
  stats_ = {};
  lastTexture_ = nullptr;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(target_, &outW, &outH);
  bool drew = true;
  if (partialRedraws && !discardGeometry && keepCanvas(outW, outH)) {
    drew = drawDamaged(stage, outW, outH);
  } else {
    // What the kept texture holds is no longer what shows.
    canvasWhole_ = false;
    if (!discardGeometry)
      clear(stage.color(), std::nullopt);
    walk(stage, outW, outH);
    flush();
    stats_.redrawnPixels = static_cast<long long>(outW) * outH;
  }
  // Taken after drawing: a filter's picture replaced while drawing ends a texture that no longer shows.
  drawn_ = shown(stage);
  return drew;
}

void Renderer::walk(Stage& stage, int width, int height) {
  const double sx = stage.stageWidth() > 0 ? width / stage.stageWidth() : 1;
  const double sy = stage.stageHeight() > 0 ? height / stage.stageHeight() : 1;
  pixelsPerUnit_ = sy;
  contentScale_ = stage.contentScale();
  const State root{Matrix::scaling(sx, sy), 1, BlendMode::Normal, std::nullopt};
  drawContent(stage, root);
}

void Renderer::clear(std::uint32_t c, const std::optional<Clip>& area) {
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_SetRenderDrawColor(target_, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 255);
  if (!area) {
    SDL_RenderClear(target_);
    return;
  }
  const SDL_Rect r{area->x, area->y, area->w, area->h};
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(target_, &r);
}

bool Renderer::keepCanvas(int width, int height) {
  if (canvas_ && canvasWidth_ == width && canvasHeight_ == height)
    return true;
  // In the format of what it is copied to, so that it draws as that would (SDL's software renderer blends and
  // scales each pair of formats its own way) and the copy is one plain copy.
  std::uint32_t format = pixelFormat_;
  if (SDL_Window* window = SDL_RenderGetWindow(target_); !format && window)
    format = SDL_GetWindowPixelFormat(window);
  if (!format || format == SDL_PIXELFORMAT_UNKNOWN)
    format = SDL_PIXELFORMAT_ARGB8888;
  canvas_.reset(SDL_CreateTexture(target_, format, SDL_TEXTUREACCESS_TARGET, width, height));
  canvasWidth_ = width;
  canvasHeight_ = height;
  canvasWhole_ = false;
  if (!canvas_) {
    // Drawn whole every frame from now on.
    trace(std::string("Frame texture failed: ") + SDL_GetError());
    partialRedraws = false;
    return false;
  }
  SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
  return true;
}

bool Renderer::drawDamaged(Stage& stage, int width, int height) {
  if (!frame_) {
    frame_ = std::make_unique<Frame>();
    lastFrame_ = std::make_unique<Frame>();
  }
  std::swap(frame_, lastFrame_);
  frame_->clear();
  recording_ = true;
  walk(stage, width, height);
  recording_ = false;
  owner_ = nullptr;
  findBounds(width, height);
  const bool fits = findDamage(width, height);
  const bool whole = !canvasWhole_ || canvasColor_ != stage.color();
  if (!fits) {
    // Drawing the kept texture whole and copying it would cost more than drawing the frame where it shows; the
    // texture is then behind, and drawn whole again when damage fits once more.
    canvasWhole_ = false;
    clear(stage.color(), std::nullopt);
    replay(std::nullopt);
    stats_.redrawnPixels = static_cast<long long>(width) * height;
    return true;
  }
  if (!whole && damage_.empty())
    return false;
  SDL_SetRenderTarget(target_, canvas_.get());
  if (whole) {
    clear(stage.color(), std::nullopt);
    replay(std::nullopt);
    stats_.redrawnPixels = static_cast<long long>(width) * height;
  } else {
    for (const Clip& area : damage_) {
      clear(stage.color(), area);
      replay(area);
      stats_.redrawnPixels += area.area();
    }
  }
  SDL_SetRenderTarget(target_, nullptr);
  SDL_RenderSetClipRect(target_, nullptr);
  SDL_RenderCopy(target_, canvas_.get(), nullptr, nullptr);
  canvasWhole_ = true;
  canvasColor_ = stage.color();
  return true;
}

Renderer::Clip Renderer::Clip::within(const Clip& other) const {
  const int right = std::min(x + w, other.x + other.w);
  const int bottom = std::min(y + h, other.y + other.h);
  const int left = std::max(x, other.x), top = std::max(y, other.y);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

Renderer::Clip Renderer::Clip::joined(const Clip& other) const {
  if (other.empty())
    return *this;
  if (empty())
    return other;
  const int left = std::min(x, other.x), top = std::min(y, other.y);
  return {left, top, std::max(x + w, other.x + other.w) - left, std::max(y + h, other.y + other.h) - top};
}

Renderer::Clip Renderer::pixelBox(const ScreenVertex* v, std::size_t n, int width, int height) {
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (std::size_t i = 0; i < n; ++i) {
    left = std::min(left, v[i].x);
    right = std::max(right, v[i].x);
    top = std::min(top, v[i].y);
    bottom = std::max(bottom, v[i].y);
  }
  if (!(left <= right && top <= bottom))
    return {0, 0, 0, 0};
  // A pixel past every edge: what a smoothed or rounded edge may reach. Far-off corners are held to the output.
  const auto edge = [&](float at, int size, bool low) {
    const double d = low ? std::floor(at) - 1 : std::ceil(at) + 1;
    return static_cast<int>(std::clamp(d, -1.0, size + 1.0));
  };
  const int x0 = edge(left, width, true), y0 = edge(top, height, true);
  return Clip{x0, y0, edge(right, width, false) - x0, edge(bottom, height, false) - y0}.within({0, 0, width, height});
}

void Renderer::findBounds(int width, int height) {
  Frame& f = *frame_;
  for (Drawing& d : f.drawings) {
    Clip box{0, 0, 0, 0};
    for (std::uint32_t r = d.firstRun; r < d.firstRun + d.runs; ++r) {
      const Run& run = f.runs[r];
      const ScreenVertex* v = f.vertices.data() + 4 * static_cast<std::size_t>(run.first);
      Clip runBox = pixelBox(v, 4 * static_cast<std::size_t>(run.count), width, height);
      if (run.clip)
        runBox = runBox.within(*run.clip);
      box = box.joined(runBox);
    }
    d.bounds = box;
  }
}

void Renderer::damage(const Frame& f, const Drawing& d, int width, int height) {
  // Quad by quad: a particle system's bounds are mostly the space between its particles.
  for (std::uint32_t r = d.firstRun; r < d.firstRun + d.runs; ++r) {
    const Run& run = f.runs[r];
    const ScreenVertex* v = f.vertices.data() + 4 * static_cast<std::size_t>(run.first);
    for (std::uint32_t q = 0; q < run.count; ++q) {
      Clip box = pixelBox(v + 4 * q, 4, width, height);
      if (run.clip)
        box = box.within(*run.clip);
      if (box.empty())
        continue;
      for (int ty = box.y / kTile; ty <= (box.y + box.h - 1) / kTile; ++ty)
        std::fill_n(tiles_.begin() + ty * tilesAcross_ + box.x / kTile, (box.x + box.w - 1) / kTile - box.x / kTile + 1,
                    true);
    }
  }
}

void Renderer::damageFromTiles(int width, int height) {
  damage_.clear();
  const Clip output{0, 0, width, height};
  const auto tile = [&](int x, int y) { return tiles_[static_cast<std::size_t>(y) * tilesAcross_ + x] != 0; };
  for (int ty = 0; ty < tilesDown_; ++ty)
    for (int tx = 0; tx < tilesAcross_;) {
      if (!tile(tx, ty)) {
        ++tx;
        continue;
      }
      // A gap of one tile is drawn with its neighbours.
      int end = tx + 1;
      while (end < tilesAcross_ && (tile(end, ty) || (end + 1 < tilesAcross_ && tile(end + 1, ty))))
        ++end;
      const Clip span = Clip{tx * kTile, ty * kTile, (end - tx) * kTile, kTile}.within(output);
      // The same span of the rows above grows down.
      const auto above = std::find_if(damage_.begin(), damage_.end(), [&](const Clip& c) {
        return c.x == span.x && c.w == span.w && c.y + c.h == span.y;
      });
      if (above != damage_.end())
        above->h += span.h;
      else
        damage_.push_back(span);
      tx = end;
    }
}

bool Renderer::sameDrawing(const Drawing& now, const Drawing& before) const {
  if (now.runs != before.runs)
    return false;
  for (std::uint32_t i = 0; i < now.runs; ++i) {
    const Run& a = frame_->runs[now.firstRun + i];
    const Run& b = lastFrame_->runs[before.firstRun + i];
    if (a.textureId != b.textureId || a.smoothing != b.smoothing || a.opaque != b.opaque || a.blend != b.blend ||
        a.clip != b.clip || a.count != b.count)
      return false;
    if (std::memcmp(frame_->vertices.data() + 4 * static_cast<std::size_t>(a.first),
                    lastFrame_->vertices.data() + 4 * static_cast<std::size_t>(b.first),
                    4 * static_cast<std::size_t>(a.count) * sizeof(ScreenVertex)) != 0)
      return false;
  }
  return true;
}

bool Renderer::findDamage(int width, int height) {
  tilesAcross_ = (width + kTile - 1) / kTile;
  tilesDown_ = (height + kTile - 1) / kTile;
  tiles_.assign(static_cast<std::size_t>(tilesAcross_) * tilesDown_, 0);
  const std::vector<Drawing>& now = frame_->drawings;
  const std::vector<Drawing>& before = lastFrame_->drawings;
  lastIndex_.clear();
  for (std::uint32_t j = 0; j < before.size(); ++j)
    lastIndex_.emplace(before[j].owner, j);
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  // For each leaf drawn now and just as before, where it was in the last frame's order.
  std::vector<std::uint32_t> was(now.size(), kNone);
  std::vector<bool> seen(before.size(), false);
  bool inOrder = true;
  std::uint32_t latest = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const auto it = lastIndex_.find(now[i].owner);
    if (it == lastIndex_.end()) {
      damage(*frame_, now[i], width, height);
      continue;
    }
    seen[it->second] = true;
    if (!sameDrawing(now[i], before[it->second])) {
      damage(*frame_, now[i], width, height);
      damage(*lastFrame_, before[it->second], width, height);
      continue;
    }
    was[i] = it->second;
    inOrder = inOrder && (latest == 0 || was[i] >= latest);
    latest = was[i] + 1;
  }
  for (std::size_t j = 0; j < before.size(); ++j)
    if (!seen[j])
      damage(*lastFrame_, before[j], width, height);
  if (!inOrder) {
    // The unchanged leaves that keep their order among themselves (a longest increasing run of their old places)
    // show as before where nothing else changed; the others were drawn over or under something new.
    std::vector<std::size_t> order, tails, previous(now.size(), now.size());
    for (std::size_t i = 0; i < now.size(); ++i)
      if (was[i] != kNone)
        order.push_back(i);
    for (std::size_t i : order) {
      const auto at = std::lower_bound(tails.begin(), tails.end(), was[i],
                                       [&](std::size_t k, std::uint32_t value) { return was[k] < value; });
      if (at != tails.begin())
        previous[i] = *(at - 1);
      if (at == tails.end())
        tails.push_back(i);
      else
        *at = i;
    }
    std::vector<bool> keeps(now.size(), false);
    for (std::size_t i = tails.empty() ? now.size() : tails.back(); i < now.size(); i = previous[i])
      keeps[i] = true;
    for (std::size_t i : order)
      if (!keeps[i])
        damage(*frame_, now[i], width, height);
  }
  damageFromTiles(width, height);
  if (damage_.size() > kMostDamageRects)
    damage_ = {std::accumulate(damage_.begin(), damage_.end(), Clip{0, 0, 0, 0},
                               [](const Clip& a, const Clip& b) { return a.joined(b); })};
  long long area = 0;
  for (const Clip& d : damage_)
    area += d.area();
  return static_cast<double>(area) <= partialRedrawShare * width * height;
}

void Renderer::replay(const std::optional<Clip>& area) {
  const Frame& f = *frame_;
  for (const Drawing& d : f.drawings) {
    if (area && d.bounds.within(*area).empty())
      continue;
    for (std::uint32_t r = d.firstRun; r < d.firstRun + d.runs; ++r) {
      const Run& run = f.runs[r];
      std::optional<Clip> clip = run.clip;
      if (area) {
        clip = clip ? clip->within(*area) : *area;
        if (clip->empty())
          continue;
      }
      ScreenVertex* out = batchFor(run.texture, run.textureWidth, run.textureHeight, run.smoothing, run.blend, clip,
                                   static_cast<int>(run.count), run.opaque);
      std::copy_n(f.vertices.data() + 4 * static_cast<std::size_t>(run.first), 4 * static_cast<std::size_t>(run.count),
                  out);
    }
  }
  flush();
}

ScreenVertex* Renderer::record(SDL_Texture* texture, const TextureData* data, bool smoothing, int quads, bool opaque,
                               const State& state) {
  Frame& f = *frame_;
  if (f.drawings.empty() || f.drawings.back().owner != owner_)
    f.drawings.push_back({owner_, static_cast<std::uint32_t>(f.runs.size()), 0, {0, 0, 0, 0}});
  Drawing& d = f.drawings.back();
  const std::uint64_t id = data ? data->id : 0;
  Run* run = d.runs ? &f.runs.back() : nullptr;
  if (!run || run->textureId != id || run->smoothing != smoothing || run->blend != state.blend ||
      run->clip != state.clip) {
    f.runs.push_back({texture, id, data ? data->width : 0, data ? data->height : 0, smoothing, true, state.blend,
                      state.clip, static_cast<std::uint32_t>(f.vertices.size() / 4), 0});
    ++d.runs;
    run = &f.runs.back();
  }
  run->opaque = run->opaque && opaque;
  run->count += static_cast<std::uint32_t>(quads);
  return f.vertices.extend(4 * static_cast<std::size_t>(quads));
}

void Renderer::drawContent(DisplayObject& object, const State& state) {
  if (const DisplayObjectContainer* container = object.asContainer()) {
    drawChildren(*container, state);
    return;
  }
  owner_ = &object;
  Sink sink(*this, state);
  object.drawQuads(sink);
}

void Renderer::drawChildren(const DisplayObjectContainer& container, const State& parent) {
  // Invisible and fully transparent objects are passed over with all below them.
  for (DisplayObject* shown : container.shownChildren()) {
    DisplayObject& object = *shown;
    const Matrix& own = object.transformationMatrix();
    State state{object.onlyMoves() ? parent.matrix.afterMoving(own.tx, own.ty) : own.followedBy(parent.matrix),
                parent.alpha * object.alpha(),
                object.blendMode() == BlendMode::Auto ? parent.blend : object.blendMode(), parent.clip};
    if (const DisplayObjectContainer* group = object.asContainer(); group && group->clips())
      if (!narrowClip(*group->clipRect(), state))
        continue;
    if (object.hasFilters())
      drawFiltered(object, state);
    else
      drawContent(object, state);
  }
}

bool Renderer::narrowClip(const Rectangle& rect, State& state) {
  const Rectangle r = transformedBounds(state.matrix, rect);
  Clip clip{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), 0, 0};
  clip.w = std::max(0, static_cast<int>(std::ceil(r.x + r.width)) - clip.x);
  clip.h = std::max(0, static_cast<int>(std::ceil(r.y + r.height)) - clip.y);
  if (state.clip) {
    const int right = std::min(clip.x + clip.w, state.clip->x + state.clip->w);
    const int bottom = std::min(clip.y + clip.h, state.clip->y + state.clip->h);
    clip.x = std::max(clip.x, state.clip->x);
    clip.y = std::max(clip.y, state.clip->y);
    clip.w = std::max(0, right - clip.x);
    clip.h = std::max(0, bottom - clip.y);
  }
  state.clip = clip;
  return clip.w > 0 && clip.h > 0;
}

void Renderer::drawFiltered(DisplayObject& object, const State& state) {
  const auto& filters = object.filters();
  double resolution = 1;
  for (const Filter& f : filters)
    resolution = std::min(resolution, filterResolution(f));
  const double pps = pixelsPerUnit_ * std::max(resolution, 0.01);
  const std::uint64_t version = object.contentVersion();
  FilterEntry& entry = filterCache_[&object];
  // While the owner lives, no other object can have its address.
  const bool fresh = !entry.owner.expired() && entry.contentVersion == version && entry.pixelsPerPoint == pps;
  if (!fresh) {
    entry = FilterEntry{object.weak_from_this(), version, pps, nullptr, {}};
    const Rectangle bounds = object.getBounds(&object);
    int pad = 0;
    for (const Filter& f : filters)
      pad += filterPadding(f, pps);
    const int w = static_cast<int>(std::ceil(bounds.width * pps)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(bounds.height * pps)) + 2 * pad;
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxFilterPixels) {
      drawContent(object, state);
      return;
    }
    const SdlOwned<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)};
    const SdlOwned<SDL_Renderer> offscreen{surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr};
    if (!offscreen) {
      trace(std::string("Filter target failed: ") + SDL_GetError());
      drawContent(object, state);
      return;
    }
    SDL_SetRenderDrawColor(offscreen.get(), 0, 0, 0, 0);
    SDL_RenderClear(offscreen.get());
    {
      Renderer inner(offscreen.get());
      inner.pixelsPerUnit_ = pps;
      inner.contentScale_ = contentScale_;
      const Matrix place = Matrix::translation(-bounds.x, -bounds.y)
                               .followedBy(Matrix::scaling(pps, pps))
                               .followedBy(Matrix::translation(pad, pad));
      inner.drawContent(object, State{place, 1, BlendMode::Normal, std::nullopt});
      inner.flush();
      SDL_RenderFlush(offscreen.get());
    }
    FilterImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4), 0, 0};
    SDL_LockSurface(surface.get());
    for (int row = 0; row < h; ++row) {
      const auto* src =
          static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(row) * surface->pitch;
      std::uint8_t* dst = image.rgba.data() + static_cast<std::size_t>(row) * w * 4;
      for (int i = 0; i < w * 4; i += 4) {
        // Blending onto a transparent target leaves colours multiplied by coverage.
        const unsigned a = src[i + 3];
        for (int k = 0; k < 3; ++k)
          dst[i + k] = a ? static_cast<std::uint8_t>(std::min(255u, src[i + k] * 255u / a)) : 0;
        dst[i + 3] = static_cast<std::uint8_t>(a);
      }
    }
    SDL_UnlockSurface(surface.get());
    for (const Filter& f : filters)
      image = applyFilter(image, f, pps);
    ++stats_.filtersDrawn;
    entry.texture = Texture::fromPixels(w, h, std::move(image.rgba), pps);
    entry.placement = {bounds.x - pad / pps, bounds.y - pad / pps, w / pps, h / pps};
  }
  if (!entry.texture) {
    drawContent(object, state);
    return;
  }
  QuadMesh quad;
  const Rectangle& p = entry.placement;
  const float xs[] = {0, 1, 0, 1}, ys[] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i)
    quad.vertices[i] = {static_cast<float>(p.x + xs[i] * p.width),
                        static_cast<float>(p.y + ys[i] * p.height),
                        xs[i],
                        ys[i],
                        0xFFFFFF,
                        1};
  quad.texture = entry.texture->data().get();
  quad.oneColor = true;
  owner_ = &object;
  addQuad(quad, state);
}

SDL_Texture* Renderer::upload(const TextureData& data) {
  // Every texture has an id of its own that no other ever gets, and the caller holds this one alive.
  RecentUpload& recent = recent_[data.id % recent_.size()];
  if (auto it = uploads_.find(data.id); it != uploads_.end()) {
    recent = {data.id, it->second.texture.get()};
    return it->second.texture.get();
  }
  SdlOwned<SDL_Texture> texture{
      SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, data.width, data.height)};
  if (!texture) {
    trace(std::string("Texture upload failed: ") + SDL_GetError());
    return nullptr;
  }
  if (data.rgba.empty() && data.reload) {
    // Not decoded yet, or let go of by a window after its upload: decoded now, and kept where the pixels go on being
    // needed (this renderer draws a filter's picture, or lets go of nothing).
    std::vector<std::uint8_t> pixels = data.decodePixels();
    if (pixels.empty())
      return nullptr;
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), data.width * 4);
    if (!releasePixels)
      data.rgba = std::move(pixels);
  } else {
    SDL_UpdateTexture(texture.get(), nullptr, data.rgba.data(), data.width * 4);
    if (releasePixels && data.reload) {
      data.rgba.clear();
      data.rgba.shrink_to_fit();
    }
  }
  SDL_Texture* const uploaded = texture.get();
  // A texture uploaded again replaces its slot's, which the slot's owner releases.
  uploads_[data.id] = {data.weak_from_this(), std::move(texture)};
  recent = {data.id, uploaded};
  return uploaded;
}

ScreenVertex* Renderer::reserve(const TextureData* data, bool smoothing, int quads, bool opaque, const State& state) {
  SDL_Texture* bound = nullptr;
  if (data) {
    if (data->released)
      return nullptr;
    const RecentUpload& recent = recent_[data->id % recent_.size()];
    bound = recent.id == data->id ? recent.texture : upload(*data);
    if (!bound)
      return nullptr;
  } else {
    smoothing = true;
  }
  // Asked after the upload: a picture decoded there has only now learnt whether it is opaque.
  opaque = opaque && (!data || data->opaque);
  if (recording_)
    return record(bound, data, smoothing, quads, opaque, state);
  return batchFor(bound, data ? data->width : 0, data ? data->height : 0, smoothing, state.blend, state.clip, quads,
                  opaque);
}

ScreenVertex* Renderer::batchFor(SDL_Texture* texture, int textureWidth, int textureHeight, bool smoothing,
                                 BlendMode blend, const std::optional<Clip>& clip, int quads, bool opaque) {
  Batch& b = *batch_;
  if (b.texture != texture || b.smoothing != smoothing || b.blend != blend || b.clip != clip) {
    flush();
    b.texture = texture;
    b.smoothing = smoothing;
    b.blend = blend;
    b.clip = clip;
    b.textureWidth = textureWidth;
    b.textureHeight = textureHeight;
    b.textureExtent = std::max(textureWidth, textureHeight);
  }
  b.opaque = b.opaque && opaque;
  stats_.quads += quads;
  return b.vertices.extend(4 * static_cast<std::size_t>(quads));
}

void Renderer::addQuad(const QuadMesh& quad, const State& state) {
  const auto colorOf = [alpha = state.alpha](const MeshVertex& v) {
    return ScreenVertex::Color{static_cast<std::uint8_t>(v.color >> 16 & 0xFF),
                               static_cast<std::uint8_t>(v.color >> 8 & 0xFF),
                               static_cast<std::uint8_t>(v.color & 0xFF), unitToByte(v.alpha * alpha)};
  };
  const ScreenVertex::Color first = colorOf(quad.vertices[0]);
  bool opaque = true;
  for (int i = 0; i < 4 && opaque; ++i)
    opaque = (quad.oneColor || i == 0 ? first : colorOf(quad.vertices[i])).a == 255;
  ScreenVertex* out = reserve(quad.texture, quad.smoothing, 1, opaque, state);
  if (!out)
    return;
  const PointTransform toScreen(state.matrix);
  const auto corner = [&](int i) {
    const MeshVertex& v = quad.vertices[i];
    out[i].place(toScreen.apply(v.x, v.y));
    out[i].color = quad.oneColor || i == 0 ? first : colorOf(v);
    out[i].setTexel(ScreenVertex::Float2{v.u, v.v});
  };
  // Written out: the compiler keeps a loop of four rolled.
  corner(0);
  corner(1);
  corner(2);
  corner(3);
}

// SDL's software triangle filler sums (screen area x texture size) in 32 bits and crashes past about 2^29, so a
// large textured quad goes out as a grid of smaller ones; kept well below that limit.
int Renderer::softwarePieces(const ScreenVertex* quad, int textureExtent) {
  const ScreenVertex &p0 = quad[0], &p1 = quad[1], &p2 = quad[2];
  const double area =
      std::abs((double{p1.x} - p0.x) * (double{p2.y} - p0.y) - (double{p1.y} - p0.y) * (double{p2.x} - p0.x));
  constexpr double kLimit = 1 << 27;
  const double load = area * textureExtent;
  return load <= kLimit ? 1 : static_cast<int>(std::ceil(std::sqrt(load / kLimit)));
}

// The quads' vertices as the software filler can take them: null when no quad needs cutting.
const ScreenVertex* Renderer::splitLargeQuads(const ScreenVertex* quads, int count, int textureExtent,
                                              int& numVertices) {
  int q = 0;
  while (q < count && softwarePieces(quads + 4 * q, textureExtent) == 1)
    ++q;
  if (q == count)
    return nullptr;
  pieces_.assign(quads, quads + 4 * q);
  for (; q < count; ++q) {
    const ScreenVertex* corners = quads + 4 * q;
    const int pieces = softwarePieces(corners, textureExtent);
    // The grid's points, each shared by up to four pieces, worked out once. The transform is affine, so a
    // point blended on screen is where the same blend in the object's space lands.
    const int side = pieces + 1;
    grid_.clear();
    for (int j = 0; j < side; ++j)
      for (int i = 0; i < side; ++i)
        grid_.push_back(blend(corners, static_cast<float>(i) / pieces, static_cast<float>(j) / pieces));
    for (int j = 0; j < pieces; ++j)
      for (int i = 0; i < pieces; ++i) {
        const ScreenVertex* row = &grid_[static_cast<std::size_t>(j) * side + i];
        pieces_.insert(pieces_.end(), {row[0], row[1], row[side], row[side + 1]});
      }
  }
  numVertices = static_cast<int>(pieces_.size());
  return pieces_.data();
}

// The point at (s, t) of the quad's corners, every attribute interpolated along both edges.
ScreenVertex Renderer::blend(const ScreenVertex* c, float s, float t) {
  const auto mix = [&](auto field) {
    const float top = c[0].*field + (c[1].*field - c[0].*field) * s;
    const float bottom = c[2].*field + (c[3].*field - c[2].*field) * s;
    return top + (bottom - top) * t;
  };
  // A channel stays within 0..255.
  const auto channel = [&](std::uint8_t ScreenVertex::Color::*field) {
    const float top = c[0].color.*field + (c[1].color.*field - c[0].color.*field) * s;
    const float bottom = c[2].color.*field + (c[3].color.*field - c[2].color.*field) * s;
    return static_cast<std::uint8_t>(roundHalfUp(top + (bottom - top) * t));
  };
  using Color = ScreenVertex::Color;
  return {mix(&ScreenVertex::x),
          mix(&ScreenVertex::y),
          {channel(&Color::r), channel(&Color::g), channel(&Color::b), channel(&Color::a)},
          mix(&ScreenVertex::u),
          mix(&ScreenVertex::v)};
}

const int* Renderer::quadIndices(int quads) {
  for (int q = static_cast<int>(indices_.size() / 6); q < quads; ++q) {
    const int base = 4 * q;
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
  }
  return indices_.data();
}

void Renderer::flush() {
  Batch& b = *batch_;
  if (b.vertices.empty())
    return;
  if (b.texture) {
    if (b.texture != lastTexture_)
      ++stats_.textureSwitches;
    lastTexture_ = b.texture;
  }
  const ScreenVertex* quads = b.vertices.data();
  const int count = static_cast<int>(b.vertices.size() / 4);
  if (copyRects && b.texture && !discardGeometry) {
    // In painter's order: the quads before a copy are drawn before it.
    int run = 0;
    for (int q = 0; q < count; ++q)
      if (copy(b, quads + 4 * q)) {
        drawQuads(b, quads + 4 * run, q - run);
        run = q + 1;
      }
    drawQuads(b, quads + 4 * run, count - run);
  } else {
    drawQuads(b, quads, count);
  }
  ++stats_.batches;
  b.vertices.clear();
  b.opaque = true;
}

void Renderer::drawQuads(const Batch& b, const ScreenVertex* quads, int count) {
  if (count == 0)
    return;
  int n = 4 * count;
  const ScreenVertex* vertices = quads;
  // Only SDL's software filler needs large quads in pieces; discarded geometry reaches no filler.
  if (b.texture && software_ && !discardGeometry)
    if (const ScreenVertex* pieces = splitLargeQuads(quads, count, b.textureExtent, n))
      vertices = pieces;
  const int* indices = quadIndices(n / 4);
  if (!discardGeometry) {
    prepare(b);
    SDL_RenderGeometry(target_, b.texture, reinterpret_cast<const SDL_Vertex*>(vertices), n, indices, n / 4 * 6);
  }
  stats_.vertices += n;
  if (onBatch)
    onBatch({b.texture, vertices, n, indices, n / 4 * 6, blendModeOf(b)});
}

bool Renderer::copy(const Batch& b, const ScreenVertex* q) {
  SDL_Rect from;
  SDL_FRect to;
  if (!copyBoxes(q, b.textureWidth, b.textureHeight, from, to))
    return false;
  // Drawn the same whether a damaged rectangle cuts it or not, so that the frame does not depend on its damage.
  if (partialRedraws && !cutsEvenly(from, to))
    return false;
  prepare(b);
  SDL_SetTextureAlphaMod(b.texture, q[0].color.a);
  SDL_RenderCopyF(target_, b.texture, &from, &to);
  SDL_SetTextureAlphaMod(b.texture, 255);
  ++stats_.copies;
  return true;
}

int Renderer::blendModeOf(const Batch& b) {
  // Blending an opaque picture at full alpha gives the picture itself, but costs the rasteriser a read of every
  // pixel below it.
  return b.opaque && b.blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : sdlBlend(b.blend);
}

void Renderer::prepare(const Batch& b) {
  static_assert(sizeof(ScreenVertex) == sizeof(SDL_Vertex) &&
                offsetof(ScreenVertex, color) == offsetof(SDL_Vertex, color) &&
                offsetof(ScreenVertex, u) == offsetof(SDL_Vertex, tex_coord));
  if (b.clip) {
    const SDL_Rect r{b.clip->x, b.clip->y, b.clip->w, b.clip->h};
    SDL_RenderSetClipRect(target_, &r);
  } else {
    SDL_RenderSetClipRect(target_, nullptr);
  }
  const auto blend = static_cast<SDL_BlendMode>(blendModeOf(b));
  if (b.texture) {
    SDL_SetTextureBlendMode(b.texture, blend);
    SDL_SetTextureScaleMode(b.texture, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  } else {
    SDL_SetRenderDrawBlendMode(target_, blend);
  }
}

} // namespace engine
