// Start-up of the real game headless, from the entry object to the title screen, with the start-up wait passed
// on the virtual clock; and the peak memory of the process afterwards.
#include "engine/testing/Driver.h"
#include "game/Game.h"
#include "game/Main.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>

namespace {

void bootToTitle(benchmark::State& state) {
  const std::filesystem::path appFolder = std::filesystem::path(KORVAXA_ASSETS_DIR).parent_path();
  for (auto _ : state) {
    engine::Driver driver;
    Main main(driver.services(), appFolder);
    int frames = 0;
    while (!(Game::inst && Game::inst->currentShowingScene == "mainMenu")) {
      driver.frame();
      if (++frames > 600)
        throw std::runtime_error("no title screen within 10 s");
    }
  }
}
BENCHMARK(bootToTitle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
