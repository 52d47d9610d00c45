// A battle-shaped frame (about 500 quads from 4 atlases) on the software target, drawn through the display
// tree and batcher (A) and by replaying the very same vertex arrays straight into SDL_RenderGeometry (B).
#include "engine/core/Random.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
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
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

std::vector<Recorded> record(SoftwareTarget& target, Stage& stage) {
  std::vector<Recorded> batches;
  target.renderer().onBatch = [&](const BatchRecord& b) {
    Recorded& r = batches.emplace_back(Recorded{b.texture, {}, {b.indices, b.indices + b.numIndices}});
    for (const ScreenVertex& v : std::span(b.vertices, b.numVertices))
      r.vertices.push_back({{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}});
  };
  target.render(stage);
  target.renderer().onBatch = nullptr;
  return batches;
}

void replay(SDL_Renderer* sdl, const std::vector<Recorded>& batches) {
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_SetRenderDrawColor(sdl, 0x10, 0x18, 0x20, 255);
  SDL_RenderClear(sdl);
  for (const Recorded& b : batches) {
    if (!b.texture)
      SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
  }
  SDL_RenderFlush(sdl);
}

std::vector<std::uint32_t> frame(SoftwareTarget& target) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[y * kWidth + x] = target.pixel(x, y);
  return pixels;
}

void treeAndBatcher(benchmark::State& state) {
  Scene scene;
  SoftwareTarget target(kWidth, kHeight);
  for (auto _ : state)
    target.render(*scene.stage);
  state.counters["quads"] = scene.quads;
  state.counters["batches"] = target.renderer().stats().batches;
  state.counters["switches"] = target.renderer().stats().textureSwitches;
}

void rawGeometry(benchmark::State& state) {
  Scene scene;
  SoftwareTarget target(kWidth, kHeight);
  const auto batches = record(target, *scene.stage);
  for (auto _ : state)
    replay(target.sdlRenderer(), batches);
}

BENCHMARK(treeAndBatcher)->Unit(benchmark::kMicrosecond);
BENCHMARK(rawGeometry)->Unit(benchmark::kMicrosecond);

// Both paths timed alternately, so that the ratio does not depend on the order they run in.
void summary() {
  Scene scene;
  SoftwareTarget target(kWidth, kHeight);
  const auto batches = record(target, *scene.stage);
  const auto a = frame(target);
  target.savePNG("render_bench_a.png");
  replay(target.sdlRenderer(), batches);
  const auto b = frame(target);
  target.savePNG("render_bench_b.png");
  std::printf("frames identical: %s (%d quads, %zu batches)\n", a == b ? "yes" : "NO", scene.quads, batches.size());

  constexpr int kRounds = 200;
  double timeA = 0, timeB = 0;
  unsigned long long cyclesA = 0, cyclesB = 0;
  for (int i = 0; i < kRounds; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    auto c0 = __rdtsc();
    target.render(*scene.stage);
    cyclesA += __rdtsc() - c0;
    auto t1 = std::chrono::steady_clock::now();
    c0 = __rdtsc();
    replay(target.sdlRenderer(), batches);
    cyclesB += __rdtsc() - c0;
    auto t2 = std::chrono::steady_clock::now();
    timeA += std::chrono::duration<double, std::micro>(t1 - t0).count();
    timeB += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  std::printf("A (tree + batcher): %.1f us/frame, B (raw geometry): %.1f us/frame, A/B = %.3f\n", timeA / kRounds,
              timeB / kRounds, timeA / timeB);
  std::printf("cycles per quad: A %.0f, B %.0f, tree and batcher overhead %.0f\n",
              static_cast<double>(cyclesA) / kRounds / scene.quads,
              static_cast<double>(cyclesB) / kRounds / scene.quads,
              static_cast<double>(cyclesA - cyclesB) / kRounds / scene.quads);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  summary();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
