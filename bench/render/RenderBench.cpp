// A battle-shaped frame (about 500 quads from 4 atlases over an opaque backdrop), drawn through the display tree and
// batcher (A) and by replaying the very same picture through the fastest SDL calls for it (B): SDL_RenderCopyF for
// each axis-aligned untinted quad, SDL_RenderGeometry for the rest, with the blend mode A used. On SDL's software
// renderer and, where a display is at hand, on its opengl renderer in a hidden window.
// Then a screen where little changes (a title's layers, one small thing moving or pulsing) drawn whole and drawn
// only where it changed, in hidden windows of SDL's opengl and software renderers at 60 frames a second, as the CPU
// time of every thread of the process.
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <x86intrin.h>

using namespace engine;

namespace {

constexpr int kWidth = 800, kHeight = 600;

std::shared_ptr<Texture> atlas(Random& random) {
  std::vector<std::uint8_t> rgba(256 * 256 * 4);
  for (int tile = 0; tile < 16; ++tile) {
    const auto r = static_cast<std::uint8_t>(random.next() * 255), g = static_cast<std::uint8_t>(random.next() * 255),
               b = static_cast<std::uint8_t>(random.next() * 255);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* p = &rgba[((tile / 4 * 64 + y) * 256 + tile % 4 * 64 + x) * 4];
        const bool edge = x < 4 || y < 4 || x > 59 || y > 59;
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = edge ? 0 : 255;
      }
  }
  return Texture::fromPixels(256, 256, std::move(rgba));
}

struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(kWidth, kHeight, 0x101820);
  int quads = 0;

  Scene() {
    Random random(7);
    std::shared_ptr<Texture> atlases[4];
    for (auto& a : atlases)
      a = atlas(random);
    auto tile = [&](int a) {
      const int t = static_cast<int>(random.next() * 16);
      return Texture::fromTexture(atlases[a], {t % 4 * 64.0, t / 4 * 64.0, 64, 64});
    };
    auto add = [&](Sprite& parent, std::shared_ptr<DisplayObject> child) {
      parent.addChild(std::move(child));
      ++quads;
    };
    auto arena = std::make_shared<Sprite>();
    auto sky = std::make_shared<Quad>(kWidth, kHeight);
    sky->setVertexColor(2, 0x304060);
    sky->setVertexColor(3, 0x304060);
    add(*arena, sky);
    std::vector<std::uint8_t> wall(kWidth * kHeight / 2 * 4);
    for (std::size_t i = 0; i < wall.size(); i += 4) {
      const std::size_t pixel = i / 4;
      wall[i] = static_cast<std::uint8_t>(pixel % kWidth / 4);
      wall[i + 1] = static_cast<std::uint8_t>(pixel / kWidth);
      wall[i + 2] = 0x60;
      wall[i + 3] = 255;
    }
    add(*arena, std::make_shared<Image>(Texture::fromPixels(kWidth, kHeight / 2, std::move(wall))));
    for (int i = 0; i < 60; ++i) {
      auto img = std::make_shared<Image>(tile(0));
      img->setPosition(random.next() * kWidth, 300 + random.next() * 300);
      img->setScale(0.5 + random.next());
      add(*arena, img);
    }
    stage->addChild(arena);
    // Two creatures of nested parts, each from its own atlas.
    for (int side = 0; side < 2; ++side) {
      auto creature = std::make_shared<Sprite>();
      creature->setPosition(side ? 560 : 240, 340);
      creature->setScaleX(side ? -1 : 1);
      for (int part = 0; part < 15; ++part) {
        auto limb = std::make_shared<Sprite>();
        limb->setPosition(random.next() * 120 - 60, random.next() * 160 - 80);
        limb->setRotation(random.next() * 6);
        for (int piece = 0; piece < 8; ++piece) {
          auto img = std::make_shared<Image>(tile(1 + side));
          img->setPivotX(32);
          img->setPivotY(32);
          img->setPosition(piece * 6, piece * 3);
          img->setScale(0.4 + random.next() * 0.4);
          add(*limb, img);
        }
        creature->addChild(limb);
      }
      stage->addChild(creature);
    }
    // Effects over the fight, then the interface.
    auto effects = std::make_shared<Sprite>();
    for (int i = 0; i < 80; ++i) {
      auto img = std::make_shared<Image>(tile(3));
      img->setPosition(200 + random.next() * 400, 150 + random.next() * 300);
      img->setScale(0.3 + random.next() * 0.5);
      img->setAlpha(0.5 + random.next() * 0.5);
      add(*effects, img);
    }
    stage->addChild(effects);
    auto ui = std::make_shared<Sprite>();
    for (int i = 0; i < 119; ++i) {
      auto img = std::make_shared<Image>(tile(i % 7 == 0 ? 3 : 0));
      img->setPosition(i % 40 * 20, i < 80 ? (i / 40) * 24 : 560);
      img->setScale(0.35);
      add(*ui, img);
    }
    stage->addChild(ui);
  }
};

struct Recorded {
  SDL_Texture* texture;
  SDL_BlendMode blendMode;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// A drawing surface: the software target, or a hidden window's renderer.
struct Target {
  const char* name;
  SDL_Renderer* sdl;
  Renderer* renderer;
  // Waits for the drawing to be done: a GPU (or llvmpipe's threads) works behind the calls.
  void finish() const {
    std::uint32_t pixel;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  }
  void drawTree(Stage& stage) const {
    renderer->render(stage);
    finish();
  }
};

// Every quad of the frame, copied ones too.
std::vector<Recorded> record(const Target& target, Stage& stage) {
  const bool copies = target.renderer->copyRects;
  target.renderer->copyRects = false;
  std::vector<Recorded> batches;
  target.renderer->onBatch = [&](const BatchRecord& b) {
    Recorded& r = batches.emplace_back(
        Recorded{b.texture, static_cast<SDL_BlendMode>(b.blendMode), {}, {b.indices, b.indices + b.numIndices}});
    for (const ScreenVertex& v : std::span(b.vertices, b.numVertices))
      r.vertices.push_back({{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
  };
  target.drawTree(stage);
  target.renderer->onBatch = nullptr;
  target.renderer->copyRects = copies;
  return batches;
}

// A quad that SDL can copy: corners on a screen-aligned box, texels on a texture-aligned box the same way round,
// and one colour with no tint.
bool copyable(const SDL_Vertex* q) {
  const auto sameColor = [&](const SDL_Vertex& v) {
    return v.color.r == 255 && v.color.g == 255 && v.color.b == 255 && v.color.a == q[0].color.a;
  };
  return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
         q[0].position.x == q[2].position.x && q[1].position.x == q[3].position.x &&
         q[0].tex_coord.y == q[1].tex_coord.y && q[2].tex_coord.y == q[3].tex_coord.y &&
         q[0].tex_coord.x == q[2].tex_coord.x && q[1].tex_coord.x == q[3].tex_coord.x &&
         q[1].position.x > q[0].position.x && q[2].position.y > q[0].position.y &&
         q[1].tex_coord.x > q[0].tex_coord.x && q[2].tex_coord.y > q[0].tex_coord.y && sameColor(q[0]) &&
         sameColor(q[1]) && sameColor(q[2]) && sameColor(q[3]);
}

// The same picture by the fastest calls: copies where they can be, geometry for the runs between.
void replay(SDL_Renderer* sdl, const std::vector<Recorded>& batches) {
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0x10, 0x18, 0x20, 255);
  SDL_RenderClear(sdl);
  for (const Recorded& b : batches) {
    if (!b.texture) {
      SDL_SetRenderDrawBlendMode(sdl, b.blendMode);
      SDL_RenderGeometry(sdl, nullptr, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                         static_cast<int>(b.indices.size()));
      continue;
    }
    SDL_SetTextureBlendMode(b.texture, b.blendMode);
    int w = 0, h = 0;
    SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
    const int quads = static_cast<int>(b.vertices.size() / 4);
    int run = 0;
    const auto drawRun = [&](int end) {
      if (end > run)
        SDL_RenderGeometry(sdl, b.texture, b.vertices.data() + 4 * run, 4 * (end - run), b.indices.data(),
                           6 * (end - run));
    };
    for (int q = 0; q < quads; ++q) {
      const SDL_Vertex* c = b.vertices.data() + 4 * q;
      if (!copyable(c))
        continue;
      drawRun(q);
      run = q + 1;
      const SDL_Rect from{static_cast<int>(std::lround(c[0].tex_coord.x * w)),
                          static_cast<int>(std::lround(c[0].tex_coord.y * h)),
                          static_cast<int>(std::lround((c[1].tex_coord.x - c[0].tex_coord.x) * w)),
                          static_cast<int>(std::lround((c[2].tex_coord.y - c[0].tex_coord.y) * h))};
      const SDL_FRect to{c[0].position.x, c[0].position.y, c[1].position.x - c[0].position.x,
                         c[2].position.y - c[0].position.y};
      SDL_SetTextureAlphaMod(b.texture, c[0].color.a);
      SDL_RenderCopyF(sdl, b.texture, &from, &to);
      SDL_SetTextureAlphaMod(b.texture, 255);
    }
    drawRun(quads);
  }
}

int copyableQuads(const std::vector<Recorded>& batches) {
  int count = 0;
  for (const Recorded& b : batches)
    for (std::size_t q = 0; b.texture && q < b.vertices.size() / 4; ++q)
      count += copyable(b.vertices.data() + 4 * q);
  return count;
}

std::vector<std::uint32_t> frame(const Target& target) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  SDL_RenderReadPixels(target.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
  return pixels;
}

// One of SDL's renderers (`driver`) in a hidden window of the frame's size, set up as the game's window is; closed
// at exit.
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;

  explicit Window(const char* driver) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      return;
    const bool software = std::strcmp(driver, "software") == 0;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SdlWindow::showSoftwareFramesDirectly();
    window =
        SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | (software ? 0 : SDL_WINDOW_OPENGL));
    sdl =
        window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl)
      return;
    renderer = std::make_unique<Renderer>(sdl);
    renderer->copyRects = software;
  }
  ~Window() {
    renderer.reset();
    if (sdl)
      SDL_DestroyRenderer(sdl);
    if (window)
      SDL_DestroyWindow(window);
  }
};

SoftwareTarget& softwareTarget() {
  static SoftwareTarget target(kWidth, kHeight);
  return target;
}

// What a window on the software renderer draws with: copies where it can.
SoftwareTarget& softwareWindowTarget() {
  static SoftwareTarget target(kWidth, kHeight);
  return target;
}

Window& glWindow() {
  static Window window("opengl");
  return window;
}

Window& softwareWindow() {
  static Window window("software");
  return window;
}

Scene& scene() {
  static Scene scene;
  return scene;
}

std::vector<Target> targets() {
  softwareWindowTarget().renderer().copyRects = true;
  std::vector<Target> all{
      {"software (headless)", softwareTarget().sdlRenderer(), &softwareTarget().renderer()},
      {"software (window)", softwareWindowTarget().sdlRenderer(), &softwareWindowTarget().renderer()}};
  if (glWindow().renderer)
    all.push_back({"opengl", glWindow().sdl, glWindow().renderer.get()});
  return all;
}

void treeAndBatcher(benchmark::State& state, int index) {
  const Target target = targets().at(index);
  for (auto _ : state)
    target.drawTree(*scene().stage);
  state.counters["quads"] = scene().quads;
  state.counters["batches"] = target.renderer->stats().batches;
  state.counters["switches"] = target.renderer->stats().textureSwitches;
}

void fastestSdl(benchmark::State& state, int index) {
  const Target target = targets().at(index);
  const auto batches = record(target, *scene().stage);
  for (auto _ : state) {
    replay(target.sdl, batches);
    target.finish();
  }
}

// Both paths timed alternately, so that the ratio does not depend on the order they run in; the medians, so that a
// round slowed by the rest of the machine does not move it.
void summary(const Target& target) {
  Stage& stage = *scene().stage;
  const auto batches = record(target, stage);
  target.drawTree(stage);
  const auto a = frame(target);
  replay(target.sdl, batches);
  const auto b = frame(target);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    differing += a[i] != b[i];
  std::printf("%s: %d quads (%d copyable) in %zu batches; pixels differing between A and B: %zu\n", target.name,
              scene().quads, copyableQuads(batches), batches.size(), differing);

  constexpr int kRounds = 201;
  std::vector<double> timesA, timesB;
  std::vector<std::int64_t> cyclesA, cyclesB;
  for (int i = 0; i < kRounds; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    auto c0 = __rdtsc();
    target.drawTree(stage);
    cyclesA.push_back(static_cast<std::int64_t>(__rdtsc() - c0));
    const auto t1 = std::chrono::steady_clock::now();
    c0 = __rdtsc();
    replay(target.sdl, batches);
    target.finish();
    cyclesB.push_back(static_cast<std::int64_t>(__rdtsc() - c0));
    const auto t2 = std::chrono::steady_clock::now();
    timesA.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    timesB.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  const auto median = [](auto values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return static_cast<double>(values[values.size() / 2]);
  };
  const double ta = median(timesA), tb = median(timesB);
  const double ca = median(cyclesA), cb = median(cyclesB);
  std::printf("%s: A (tree + batcher): %.1f us/frame, B (fastest SDL calls): %.1f us/frame, A/B = %.3f\n", target.name,
              ta, tb, ta / tb);
  // Signed: A may well come out below B where the copies cost the renderer more than one batch does.
  std::printf("%s: cycles per quad: A %.0f, B %.0f, tree and batcher overhead %+.0f\n", target.name, ca / scene().quads,
              cb / scene().quads, (ca - cb) / scene().quads);
}

// A title-like screen: an opaque picture over the whole window, three blended layers over the whole window above it
// (the title's sky, glow and mist), and two small things of which a case changes one each frame: a picture crossing
// the screen, and a button-sized picture pulsing about its centre as a tweened button does.
struct QuietScene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(kWidth, kHeight, 0x000000);
  std::shared_ptr<Image> mover, button;

  QuietScene() {
    const auto picture = [](int w, int h, auto texel) {
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          texel(x, y, &rgba[(static_cast<std::size_t>(y) * w + x) * 4]);
      return Texture::fromPixels(w, h, std::move(rgba));
    };
    stage->addChild(std::make_shared<Image>(picture(kWidth, kHeight, [](int x, int y, std::uint8_t* p) {
      p[0] = static_cast<std::uint8_t>(x / 4);
      p[1] = static_cast<std::uint8_t>(y / 3);
      p[2] = 0x80;
      p[3] = 255;
    })));
    for (int layer = 0; layer < 3; ++layer)
      stage->addChild(std::make_shared<Image>(picture(kWidth, kHeight, [layer](int x, int y, std::uint8_t* p) {
        p[0] = static_cast<std::uint8_t>(255 - layer * 60);
        p[1] = static_cast<std::uint8_t>(x % 256);
        p[2] = static_cast<std::uint8_t>(y % 256);
        p[3] = static_cast<std::uint8_t>(20 + (x / 7 + y / 5 + layer * 50) % 120);
      })));
    Random random(11);
    mover = std::make_shared<Image>(Texture::fromTexture(atlas(random), {0, 0, 64, 64}));
    stage->addChild(mover);
    button = std::make_shared<Image>(picture(180, 56, [](int x, int y, std::uint8_t* p) {
      const bool edge = x < 3 || y < 3 || x > 176 || y > 52;
      p[0] = 0xF0;
      p[1] = static_cast<std::uint8_t>(0x90 + y);
      p[2] = 0x20;
      p[3] = edge ? 0x60 : 255;
    }));
    button->setPivotX(90);
    button->setPivotY(28);
    button->setPosition(kWidth / 2.0, 480);
    stage->addChild(button);
    animate(false, 0);
  }

  // Frame `n` of the case: the picture moved 4 pixels along, or the button's scale a step along its pulse.
  void animate(bool pulse, int n) {
    if (pulse)
      button->setScale(1 + 0.06 * std::sin(n * 2 * std::numbers::pi / 30));
    else
      mover->setPosition(40 + n * 4 % 700, 200);
  }
};

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Paced {
  double cores, redrawnShare;
};

// `seconds` of the case at 60 frames a second, each frame drawn and presented: the CPU time of every thread (the
// renderer's too) per second, and the share of the window drawn again a frame.
Paced paced(Window& window, QuietScene& scene, bool pulse, bool partial, double seconds) {
  using Clock = std::chrono::steady_clock;
  window.renderer->partialRedraws = partial;
  // The first frame after a change of way is drawn whole.
  window.renderer->render(*scene.stage);
  SDL_RenderPresent(window.sdl);
  const double cpu = processCpuSeconds();
  const auto start = Clock::now();
  auto next = start;
  int frames = 0;
  double redrawn = 0;
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    scene.animate(pulse, ++frames);
    window.renderer->render(*scene.stage);
    SDL_RenderPresent(window.sdl);
    redrawn += static_cast<double>(window.renderer->stats().redrawnPixels);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return {(processCpuSeconds() - cpu) / wall, redrawn / frames / (kWidth * kHeight)};
}

// Each case drawn whole and drawn where it changed, alternately three times each, the median of each way.
void smallDamage(const char* name, Window& window) {
  if (!window.renderer) {
    std::printf("%s: no hidden window here (%s)\n", name, SDL_GetError());
    return;
  }
  QuietScene scene;
  for (const bool pulse : {false, true}) {
    std::vector<Paced> runs[2];
    for (int round = 0; round < 3; ++round)
      for (const bool partial : {false, true})
        runs[partial].push_back(paced(window, scene, pulse, partial, 2));
    for (auto& r : runs)
      std::sort(r.begin(), r.end(), [](const Paced& a, const Paced& b) { return a.cores < b.cores; });
    std::printf("%s, %s over a title's layers at 60 fps: whole frames %.3f cores (%.3f %.3f %.3f), partial redraws "
                "%.3f cores (%.3f %.3f %.3f; %.1f %% of the window drawn again a frame)\n",
                name, pulse ? "a button pulsing" : "a 64 px picture moving", runs[0][1].cores, runs[0][0].cores,
                runs[0][1].cores, runs[0][2].cores, runs[1][1].cores, runs[1][0].cores, runs[1][1].cores,
                runs[1][2].cores, 100 * runs[1][1].redrawnShare);
  }
  window.renderer->partialRedraws = false;
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::vector<Target> all = targets();
  if (all.size() == 2)
    std::printf("opengl: no hidden window here (%s); software only\n", SDL_GetError());
  for (std::size_t i = 0; i < all.size(); ++i) {
    summary(all[i]);
    const std::string name = all[i].name;
    benchmark::RegisterBenchmark(("treeAndBatcher/" + name).c_str(), treeAndBatcher, static_cast<int>(i))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("fastestSdl/" + name).c_str(), fastestSdl, static_cast<int>(i))
        ->Unit(benchmark::kMicrosecond);
  }
  smallDamage("opengl", glWindow());
  smallDamage("software (window)", softwareWindow());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
