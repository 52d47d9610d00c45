// The CPU cost of a frame of a fight in progress without the rasteriser: the real game's battle scene walked,
// transformed and batched into a renderer that hands nothing to SDL (A), against a plain loop writing the very
// same vertices and indices into the batch arrays (B). Per quad, in nanoseconds.
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/creatures/CreaturesManager.h"
#include "scenes/BattleScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct Recorded {
  std::vector<engine::ScreenVertex> vertices;
  std::vector<int> indices;
};

// The real game booted headless into a cup fight, stopped on the player's first turn with its bar shown.
struct FightFrame {
  engine::Driver driver;
  std::unique_ptr<Main> main;
  engine::SoftwareTarget target{800, 600};

  FightFrame() {
    main = std::make_unique<Main>(driver.services(), KORVAXA_APP_DIR);
    for (int i = 0; i < 600 && !(Game::inst && Game::inst->mMainMenu); ++i)
      driver.frame();
    Game& game = *Game::inst;
    game.gameVars.showPrefight = false;
    game.selectedTournament =
        FightTicket::cupFight("europe1", *CreaturesManager::inst->enemyCreatures.returnCreatureById("europe1-1"));
    game.showScene("scenes::BattleScene");
    driver.advance(5);
    auto* battle = dynamic_cast<scenes::BattleScene*>(game.mCurrentScene.get());
    if (!battle || !battle->engine() || !battle->engine()->handlersAttached())
      throw std::runtime_error("the fight did not reach the player's turn");
    target.renderer().discardGeometry = true;
    // Filters and text are drawn into cached pictures on the first frame; later frames reuse them.
    target.render(driver.stage());
  }

  std::vector<Recorded> record() {
    std::vector<Recorded> batches;
    target.renderer().onBatch = [&](const engine::BatchRecord& b) {
      batches.push_back({{b.vertices, b.vertices + b.numVertices}, {b.indices, b.indices + b.numIndices}});
    };
    target.render(driver.stage());
    target.renderer().onBatch = nullptr;
    return batches;
  }
};

FightFrame& fight() {
  static FightFrame frame;
  return frame;
}

// The batch arrays the plain loop writes into, as large as the largest batch.
struct Output {
  std::vector<engine::ScreenVertex> vertices;
  std::vector<int> indices;

  explicit Output(const std::vector<Recorded>& batches) {
    for (const Recorded& b : batches) {
      vertices.resize(std::max(vertices.size(), b.vertices.size()));
      indices.resize(std::max(indices.size(), b.indices.size()));
    }
  }
};

// What the batcher's last step does with a frame's quads, without walking anything: per quad, its four
// precomputed vertices and its six indices written into the batch arrays.
void writeVertices(const std::vector<Recorded>& batches, Output& out) {
  for (const Recorded& b : batches) {
    const engine::ScreenVertex* from = b.vertices.data();
    engine::ScreenVertex* vertex = out.vertices.data();
    int* index = out.indices.data();
    const int quads = static_cast<int>(b.vertices.size() / 4);
    for (int q = 0; q < quads; ++q, index += 6) {
      const int base = 4 * q;
      vertex[base] = from[base];
      vertex[base + 1] = from[base + 1];
      vertex[base + 2] = from[base + 2];
      vertex[base + 3] = from[base + 3];
      index[0] = base;
      index[1] = index[3] = base + 1;
      index[2] = index[5] = base + 2;
      index[4] = base + 3;
    }
    benchmark::DoNotOptimize(vertex);
    benchmark::DoNotOptimize(index);
    benchmark::ClobberMemory();
  }
}

void treeAndBatcher(benchmark::State& state) {
  FightFrame& frame = fight();
  for (auto _ : state)
    frame.target.render(frame.driver.stage());
  const int quads = frame.target.renderer().stats().vertices / 4;
  state.counters["quads"] = quads;
  state.counters["ns/quad"] = benchmark::Counter(static_cast<double>(quads) * state.iterations(),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void plainVertices(benchmark::State& state) {
  const auto batches = fight().record();
  Output out(batches);
  for (auto _ : state)
    writeVertices(batches, out);
}

BENCHMARK(treeAndBatcher)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainVertices)->Unit(benchmark::kMicrosecond);

// Both timed alternately, so that the ratio does not depend on the order they run in; the medians, so that
// a round slowed by the rest of the machine does not move it.
void summary() {
  FightFrame& frame = fight();
  const auto batches = frame.record();
  const int quads = frame.target.renderer().stats().vertices / 4;
  Output out(batches);
  constexpr int kRounds = 1001;
  std::vector<double> timesA, timesB;
  for (int i = 0; i < kRounds; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    frame.target.render(frame.driver.stage());
    const auto t1 = std::chrono::steady_clock::now();
    writeVertices(batches, out);
    const auto t2 = std::chrono::steady_clock::now();
    timesA.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    timesB.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
  }
  const auto median = [](std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  };
  const double a = median(timesA) / quads, b = median(timesB) / quads;
  std::printf("fight frame: %d quads in %zu batches\n", quads, batches.size());
  std::printf("A (tree, transforms, batching): %.1f ns/quad, B (plain vertex writes): %.1f ns/quad, A/B = %.2f\n", a, b,
              a / b);
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  summary();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
