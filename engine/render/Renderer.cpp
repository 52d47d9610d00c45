#include "engine/render/Renderer.h"

#include "engine/core/Trace.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

#include <SDL.h>
#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

// Larger filtered objects are drawn without their filters rather than allocating a huge buffer.
constexpr int kMaxFilterPixels = 4096 * 4096;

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

// An odd multiplier is invertible: a change to any one value always changes the stamp.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return (h ^ v) * 0x9E3779B97F4A7C15ULL;
}

std::uint64_t mix(std::uint64_t h, double v) {
  return mix(h, std::bit_cast<std::uint64_t>(v));
}

// Everything that decides how a filtered object's content looks, in its own space.
std::uint64_t contentStamp(const DisplayObject& object, bool isRoot) {
  std::uint64_t h = mix(0, object.lookVersion());
  h = mix(h, static_cast<std::uint64_t>(object.visible()) | static_cast<std::uint64_t>(object.blendMode()) << 1);
  if (!isRoot) {
    const Matrix& m = object.transformationMatrix();
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, object.alpha()})
      h = mix(h, v);
    h = mix(h, static_cast<std::uint64_t>(object.filters().size()));
  }
  if (const DisplayObjectContainer* container = object.asContainer()) {
    h = mix(h, static_cast<std::uint64_t>(container->numChildren()));
    for (const auto& child : container->children())
      h = mix(h, contentStamp(*child, false));
  }
  return h;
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
  PodBuffer<SDL_Vertex> vertices;
  PodBuffer<int> indices;
};

struct Renderer::Upload {
  std::weak_ptr<TextureData> data;
  SDL_Texture* texture = nullptr;
};

struct Renderer::FilterEntry {
  std::weak_ptr<DisplayObject> owner;
  std::vector<Filter> filters;
  std::uint64_t stamp = 0;
  double pixelsPerPoint = 0;
  std::shared_ptr<Texture> texture;
  Rectangle placement;
};

class Renderer::Sink : public MeshSink {
public:
  Sink(Renderer& renderer, const State& state) : renderer_(renderer), state_(state) {}
  void add(const QuadMesh& quad) override { renderer_.addQuads({&quad, 1}, state_); }
  void addAll(std::span<const QuadMesh> quads) override { renderer_.addQuads(quads, state_); }

private:
  Renderer& renderer_;
  const State& state_;
};

Renderer::Renderer(SDL_Renderer* target) : target_(target), batch_(std::make_unique<Batch>()) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Renderer::~Renderer() {
  for (auto& [id, upload] : uploads_)
    SDL_DestroyTexture(upload.texture);
}

void Renderer::sweep() {
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    const auto data = it->second.data.lock();
    if (!data || data->released) {
      SDL_DestroyTexture(it->second.texture);
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(filterCache_, [](const auto& entry) { return entry.second.owner.expired(); });
  lastUpload_ = {};
}

void Renderer::render(Stage& stage) {
  sweep();
  stats_ = {};
  lastTexture_ = nullptr;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(target_, &outW, &outH);
  const std::uint32_t c = stage.color();
  if (!discardGeometry) {
    SDL_RenderSetClipRect(target_, nullptr);
    SDL_SetRenderDrawColor(target_, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, 255);
    SDL_RenderClear(target_);
  }
  const double sx = stage.stageWidth() > 0 ? outW / stage.stageWidth() : 1;
  const double sy = stage.stageHeight() > 0 ? outH / stage.stageHeight() : 1;
  pixelsPerUnit_ = sy;
  const State root{Matrix::scaling(sx, sy), 1, BlendMode::Normal, std::nullopt};
  drawContent(stage, root);
  flush();
}

void Renderer::draw(DisplayObject& object, const State& parent) {
  if (!object.visible() || object.alpha() <= 0)
    return;
  State state{object.transformationMatrix().followedBy(parent.matrix), parent.alpha * object.alpha(),
              object.blendMode() == BlendMode::Auto ? parent.blend : object.blendMode(), parent.clip};
  DisplayObjectContainer* container = object.asContainer();
  if (const std::optional<Rectangle>* clipRect = container ? &container->clipRect() : nullptr; clipRect && *clipRect) {
    const Rectangle r = transformedBounds(state.matrix, **clipRect);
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
    if (clip.w == 0 || clip.h == 0)
      return;
    state.clip = clip;
  }
  if (!object.filters().empty())
    drawFiltered(object, state);
  else
    drawContent(object, state);
}

void Renderer::drawContent(DisplayObject& object, const State& state) {
  if (DisplayObjectContainer* container = object.asContainer()) {
    for (const auto& child : container->children())
      draw(*child, state);
    return;
  }
  Sink sink(*this, state);
  object.drawQuads(sink);
}

void Renderer::drawFiltered(DisplayObject& object, const State& state) {
  const auto& filters = object.filters();
  double resolution = 1;
  for (const Filter& f : filters)
    resolution = std::min(resolution, filterResolution(f));
  const double pps = pixelsPerUnit_ * std::max(resolution, 0.01);
  const std::uint64_t stamp = contentStamp(object, true);
  FilterEntry& entry = filterCache_[&object];
  const bool fresh = entry.owner.lock().get() == &object && entry.filters == filters && entry.stamp == stamp &&
                     entry.pixelsPerPoint == pps;
  if (!fresh) {
    entry = FilterEntry{object.weak_from_this(), filters, stamp, pps, nullptr, {}};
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* offscreen = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!offscreen) {
      trace(std::string("Filter target failed: ") + SDL_GetError());
      SDL_FreeSurface(surface);
      drawContent(object, state);
      return;
    }
    SDL_SetRenderDrawColor(offscreen, 0, 0, 0, 0);
    SDL_RenderClear(offscreen);
    {
      Renderer inner(offscreen);
      inner.pixelsPerUnit_ = pps;
      const Matrix place = Matrix::translation(-bounds.x, -bounds.y)
                               .followedBy(Matrix::scaling(pps, pps))
                               .followedBy(Matrix::translation(pad, pad));
      inner.drawContent(object, State{place, 1, BlendMode::Normal, std::nullopt});
      inner.flush();
      SDL_RenderFlush(offscreen);
    }
    FilterImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4), 0, 0};
    SDL_LockSurface(surface);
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
    SDL_UnlockSurface(surface);
    SDL_DestroyRenderer(offscreen);
    SDL_FreeSurface(surface);
    for (const Filter& f : filters)
      image = applyFilter(image, f, pps);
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
  quad.texture = &entry.texture->data();
  quad.oneColor = true;
  addQuads({&quad, 1}, state);
}

SDL_Texture* Renderer::upload(const std::shared_ptr<TextureData>& data) {
  // Runs of quads share a texture: the one before is found without the map. Every texture has an id of its own,
  // and the caller holds this one alive.
  if (data->id == lastUpload_.id)
    return lastUpload_.texture;
  if (auto it = uploads_.find(data->id); it != uploads_.end() && it->second.data.lock() == data) {
    lastUpload_ = {data->id, it->second.texture};
    return it->second.texture;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(target_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, data->width, data->height);
  if (!texture) {
    trace(std::string("Texture upload failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, data->rgba.data(), data->width * 4);
  auto& slot = uploads_[data->id];
  if (slot.texture)
    SDL_DestroyTexture(slot.texture);
  slot = {data, texture};
  lastUpload_ = {data->id, texture};
  return texture;
}

// Inlined into the per-quad loop.
inline Renderer::Corners Renderer::onScreen(const std::array<MeshVertex, 4>& corners, const Matrix& m) {
  const auto at = [&](const MeshVertex& v) { return m.apply({v.x, v.y}); };
  return {at(corners[0]), at(corners[1]), at(corners[2]), at(corners[3])};
}

// SDL's software triangle filler sums (screen area x texture size) in 32 bits and crashes past about 2^29, so a
// large textured quad goes out as a grid of smaller ones; kept well below that limit.
int Renderer::softwarePieces(const Corners& screen, int textureExtent) {
  const Point &p0 = screen[0], &p1 = screen[1], &p2 = screen[2];
  const double area = std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x));
  constexpr double kLimit = 1 << 27;
  const double load = area * textureExtent;
  return load <= kLimit ? 1 : static_cast<int>(std::ceil(std::sqrt(load / kLimit)));
}

void Renderer::appendVertices(const std::array<MeshVertex, 4>& corners, bool oneColor, const Corners& screen,
                              double alpha) {
  Batch& b = *batch_;
  const int base = static_cast<int>(b.vertices.size());
  SDL_Vertex* out = b.vertices.extend(4);
  const auto colorOf = [&](const MeshVertex& v) {
    return SDL_Color{static_cast<Uint8>(v.color >> 16 & 0xFF), static_cast<Uint8>(v.color >> 8 & 0xFF),
                     static_cast<Uint8>(v.color & 0xFF), unitToByte(v.alpha * alpha)};
  };
  const auto write = [&](int i, SDL_Color color) {
    out[i] = {{static_cast<float>(screen[i].x), static_cast<float>(screen[i].y)}, color, {corners[i].u, corners[i].v}};
  };
  const SDL_Color color = colorOf(corners[0]);
  write(0, color);
  if (oneColor) {
    write(1, color);
    write(2, color);
    write(3, color);
  } else {
    write(1, colorOf(corners[1]));
    write(2, colorOf(corners[2]));
    write(3, colorOf(corners[3]));
  }
  int* index = b.indices.extend(6);
  index[0] = base;
  index[1] = index[3] = base + 1;
  index[2] = index[5] = base + 2;
  index[4] = base + 3;
}

void Renderer::addQuads(std::span<const QuadMesh> quads, const State& state) {
  for (std::size_t next = 0; next < quads.size();) {
    // A run of quads with one texture and smoothing is bound once.
    const QuadMesh& head = quads[next];
    std::size_t end = next + 1;
    while (end < quads.size() && quads[end].texture == head.texture && quads[end].smoothing == head.smoothing)
      ++end;
    const std::span<const QuadMesh> run = quads.subspan(next, end - next);
    next = end;
    SDL_Texture* texture = nullptr;
    int textureExtent = 0;
    if (head.texture) {
      const auto& data = *head.texture;
      if (!data || data->released)
        continue;
      texture = upload(data);
      if (!texture)
        continue;
      textureExtent = std::max(data->width, data->height);
    }
    Batch& b = *batch_;
    const bool smoothing = texture ? head.smoothing : true;
    if (b.texture != texture || b.smoothing != smoothing || b.blend != state.blend || b.clip != state.clip) {
      flush();
      b.texture = texture;
      b.smoothing = smoothing;
      b.blend = state.blend;
      b.clip = state.clip;
    }
    // Only SDL's software filler needs large quads in pieces; discarded geometry reaches no filler.
    const bool splitsPieces = texture && software_ && !discardGeometry;
    for (const QuadMesh& quad : run) {
      const Corners screen = onScreen(quad.vertices, state.matrix);
      const int pieces = splitsPieces ? softwarePieces(screen, textureExtent) : 1;
      if (pieces == 1)
        appendVertices(quad.vertices, quad.oneColor, screen, state.alpha);
      else
        appendPieces(quad.vertices, pieces, state);
      ++stats_.quads;
    }
  }
}

void Renderer::appendPieces(const std::array<MeshVertex, 4>& corners, int pieces, const State& state) {
  // The grid's points, each shared by up to four pieces, worked out once.
  const int side = pieces + 1;
  grid_.clear();
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) {
      const MeshVertex v = blend(corners, static_cast<float>(i) / pieces, static_cast<float>(j) / pieces);
      grid_.push_back({v, state.matrix.apply({v.x, v.y})});
    }
  for (int j = 0; j < pieces; ++j)
    for (int i = 0; i < pieces; ++i) {
      const GridPoint* row = &grid_[static_cast<std::size_t>(j) * side + i];
      const GridPoint* points[] = {row, row + 1, row + side, row + side + 1};
      appendVertices({points[0]->vertex, points[1]->vertex, points[2]->vertex, points[3]->vertex}, false,
                     {points[0]->screen, points[1]->screen, points[2]->screen, points[3]->screen}, state.alpha);
    }
}

// The point at (s, t) of the quad's corners, every attribute interpolated along both edges.
MeshVertex Renderer::blend(const std::array<MeshVertex, 4>& c, float s, float t) {
  const auto mix = [&](auto MeshVertex::*field) {
    const auto top = c[0].*field + (c[1].*field - c[0].*field) * s;
    const auto bottom = c[2].*field + (c[3].*field - c[2].*field) * s;
    return top + (bottom - top) * t;
  };
  const auto channel = [&](int shift) {
    const auto value = [&](int k) { return static_cast<float>(c[k].color >> shift & 0xFF); };
    const float top = value(0) + (value(1) - value(0)) * s, bottom = value(2) + (value(3) - value(2)) * s;
    // A channel stays within 0..255.
    return static_cast<std::uint32_t>(roundHalfUp(top + (bottom - top) * t)) << shift;
  };
  MeshVertex v;
  v.x = mix(&MeshVertex::x);
  v.y = mix(&MeshVertex::y);
  v.u = mix(&MeshVertex::u);
  v.v = mix(&MeshVertex::v);
  v.alpha = mix(&MeshVertex::alpha);
  v.color = channel(16) | channel(8) | channel(0);
  return v;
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
  if (!discardGeometry)
    submit(b);
  const int n = static_cast<int>(b.vertices.size()), ni = static_cast<int>(b.indices.size());
  ++stats_.batches;
  stats_.vertices += n;
  if (onBatch)
    onBatch({b.texture, b.vertices.data(), n, b.indices.data(), ni});
  b.vertices.clear();
  b.indices.clear();
}

void Renderer::submit(const Batch& b) {
  if (b.clip) {
    const SDL_Rect r{b.clip->x, b.clip->y, b.clip->w, b.clip->h};
    SDL_RenderSetClipRect(target_, &r);
  } else {
    SDL_RenderSetClipRect(target_, nullptr);
  }
  if (b.texture) {
    SDL_SetTextureBlendMode(b.texture, sdlBlend(b.blend));
    SDL_SetTextureScaleMode(b.texture, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  } else {
    SDL_SetRenderDrawBlendMode(target_, sdlBlend(b.blend));
  }
  SDL_RenderGeometry(target_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                     static_cast<int>(b.indices.size()));
}

} // namespace engine
