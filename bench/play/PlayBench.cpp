// The real game in a hidden window, run by the desktop game's own frame loop: a stretch of the idle title, of the
// lab and of a cup fight in progress, each drawn whole and drawn where it changed, as the CPU time of the whole
// process (every thread, the renderer's too) and of its main thread per second of play, with the frames drawn per
// second and the peak memory; and the time from start to the first frame shown against a bare SDL window's, each in
// fresh processes. Beside them the floors of the same renderer: a bare hidden window of the game's size at the
// game's frame rate that only clears and presents, and one that copies a full-window texture and presents, measured
// the same way in fresh processes. Needs a display (xvfb-run); SDL_RENDER_DRIVER picks the renderer (opengl,
// software).
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/MainLoop.h"
#include "engine/platform/Engine.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/creatures/CreaturesManager.h"
#include "particles/ParticleManager.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1088, kHeight = 612;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The calling thread's alone: the game's own work, without the renderer's threads.
double threadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Resident memory now, from /proc (the peak above may be the loading's).
double residentMiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The desktop game as app/main.cpp makes it, in a hidden window, with its save in a folder of its own.
struct Desktop {
  engine::MainLoop loop;
  engine::SdlPlatform platform;
  engine::SdlMixerBackend audio{loop};
  engine::SdlWindow window{"play bench", kWidth, kHeight, true};
  std::unique_ptr<Main> main;
  std::unique_ptr<engine::FrameLoop> frames;

  explicit Desktop(const std::filesystem::path& saves) : platform(loop, "Korvaxa", "Korvaxa2Bench", saves) {
    platform.useWindowSize({window.pixelWidth(), window.pixelHeight()});
    main = std::make_unique<Main>(engine::Services{loop, platform, audio},
                                  std::filesystem::path(KORVAXA_ASSETS_DIR).parent_path());
    main->engine().setViewport(window.pixelWidth(), window.pixelHeight());
    frames = std::make_unique<engine::FrameLoop>(main->engine(), platform, window);
  }

  void playUntil(const std::function<bool()>& done, double limit, const char* what) {
    const auto start = Clock::now();
    while (!done()) {
      frames->turn();
      if (secondsSince(start) > limit)
        throw std::runtime_error(std::string("no ") + what + " within " + std::to_string(limit) + " s");
    }
  }

  struct Stretch {
    double cores, mainThread, framesDrawn, turns, redrawnShare;
  };

  // The stretch drawn whole each frame and drawn where it changed (the window's way), alternately three times each
  // so that neither gets the quieter moments of the machine; the medians.
  void measure(const char* what, double seconds) {
    const bool windowsWay = window.renderer().partialRedraws;
    std::vector<Stretch> runs[2];
    for (int round = 0; round < 3; ++round)
      for (const bool partial : {false, true}) {
        window.renderer().partialRedraws = partial;
        runs[partial].push_back(play(seconds));
      }
    window.renderer().partialRedraws = windowsWay;
    for (const bool partial : {false, true}) {
      std::vector<Stretch>& r = runs[partial];
      std::sort(r.begin(), r.end(), [](const Stretch& a, const Stretch& b) { return a.cores < b.cores; });
      const Stretch& median = r[1];
      std::printf("%s, %s, %s%s: %.3f cores (all threads) per second of play (median of %.3f %.3f %.3f; the main "
                  "thread %.3f), %.1f frames drawn and %.1f turns a second, %.0f %% of the window drawn again a "
                  "frame; peak RSS %.1f MiB, RSS now %.1f MiB\n",
                  window.rendererName(), what, partial ? "partial redraws" : "whole frames",
                  partial == windowsWay ? " (the window's way)" : "", median.cores, r[0].cores, r[1].cores, r[2].cores,
                  median.mainThread, median.framesDrawn, median.turns, 100 * median.redrawnShare, peakMiB(),
                  residentMiB());
    }
  }

  Stretch play(double seconds) {
    const double cpu = cpuSeconds(), own = threadCpuSeconds();
    const auto drawn = frames->framesDrawn(), turns = frames->turns();
    const auto start = Clock::now();
    double redrawn = 0;
    while (secondsSince(start) < seconds) {
      const auto before = frames->framesDrawn();
      frames->turn();
      if (frames->framesDrawn() > before)
        redrawn += static_cast<double>(window.renderer().stats().redrawnPixels);
    }
    const double wall = secondsSince(start);
    const auto shown = static_cast<double>(frames->framesDrawn() - drawn);
    return {(cpuSeconds() - cpu) / wall, (threadCpuSeconds() - own) / wall, shown / wall,
            static_cast<double>(frames->turns() - turns) / wall,
            shown > 0 ? redrawn / shown / (window.pixelWidth() * window.pixelHeight()) : 0};
  }
};

// Milliseconds from the start of this process to a bare SDL window's first frame shown.
double bareWindow() {
  const auto start = Clock::now();
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  engine::SdlWindow::showSoftwareFramesDirectly();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const double ms = secondsSince(start) * 1000;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return ms;
}

// What a bare window costs a second at the game's frame rate, as the game's figures are printed: `copy` shows a
// full-window texture each frame, otherwise it only clears.
void floorWindow(bool copy, double seconds) {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  // Shown as the game's window shows its frames.
  engine::SdlWindow::showSoftwareFramesDirectly();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  SDL_Texture* picture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  const double cpu = cpuSeconds();
  const auto start = Clock::now();
  int frames = 0;
  while (secondsSince(start) < seconds) {
    const auto turn = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (copy)
      SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++frames;
    // The game's loop waits out the rest of its frame.
    const double rest = engine::FrameLoop::kFrame - secondsSince(turn);
    if (rest > 0)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(rest * 1000));
  }
  const double wall = secondsSince(start);
  std::printf("%.3f %.1f %.1f %s\n", (cpuSeconds() - cpu) / wall, frames / wall, peakMiB(), info.name);
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// Runs floorWindow in a fresh process and prints its figures beside the game's.
void printFloor(const char* mode, double seconds, const char* what) {
  const std::string command =
      std::filesystem::read_symlink("/proc/self/exe").string() + " " + mode + " " + std::to_string(seconds);
  FILE* child = popen(command.c_str(), "r");
  double cores = 0, fps = 0, peak = 0;
  char name[64] = {};
  if (!child || std::fscanf(child, "%lf %lf %lf %63s", &cores, &fps, &peak, name) != 4)
    throw std::runtime_error(std::string("no figures from ") + mode);
  pclose(child);
  std::printf("%s, floor, a bare window that %s: %.3f cores (all threads) per second, %.1f frames a second; "
              "peak RSS %.1f MiB\n",
              name, what, cores, fps, peak);
}

double gameWindow(const std::filesystem::path& saves) {
  const auto start = Clock::now();
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  double ms = 0;
  {
    Desktop game(saves);
    game.playUntil([&] { return game.frames->framesDrawn() > 0; }, 30, "first frame");
    ms = secondsSince(start) * 1000;
  }
  SDL_Quit();
  return ms;
}

// The median of `runs` fresh processes of this program in `mode`, which print their milliseconds.
double medianOfRuns(const char* mode, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " " + mode;
    FILE* child = popen(command.c_str(), "r");
    double value = 0;
    if (!child || std::fscanf(child, "%lf", &value) != 1)
      throw std::runtime_error(std::string("no time from ") + mode);
    pclose(child);
    ms.push_back(value);
  }
  std::nth_element(ms.begin(), ms.begin() + runs / 2, ms.end());
  return ms[runs / 2];
}

} // namespace

int main(int argc, char** argv) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto saves = std::filesystem::temp_directory_path() / "korvaxa_play_bench";
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--bare-window") {
    std::printf("%.3f\n", bareWindow());
    return 0;
  }
  if (mode == "--first-frame") {
    std::printf("%.3f\n", gameWindow(saves));
    return 0;
  }
  if (mode == "--floor-clear" || mode == "--floor-copy") {
    floorWindow(mode == "--floor-copy", argc > 2 ? std::atof(argv[2]) : 3);
    return 0;
  }
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3;
  // Alternated, so that neither gets the quieter moments of the machine.
  std::vector<double> bare, game;
  for (int i = 0; i < 3; ++i) {
    bare.push_back(medianOfRuns("--bare-window", 1));
    game.push_back(medianOfRuns("--first-frame", 1));
  }
  std::sort(bare.begin(), bare.end());
  std::sort(game.begin(), game.end());
  std::printf("start to first frame shown: the game %.0f ms, a bare SDL window %.0f ms (medians of 3), ratio %.2f\n",
              game[1], bare[1], game[1] / bare[1]);
  try {
    printFloor("--floor-clear", seconds, "clears and presents");
    printFloor("--floor-copy", seconds, "copies a full-window picture and presents");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  try {
    Desktop run(saves);
    run.playUntil([] { return ::Game::inst && ::Game::inst->currentShowingScene == "mainMenu"; }, 60, "title");
    // The title's own entrance settles first.
    const auto settle = Clock::now();
    while (secondsSince(settle) < 2)
      run.frames->turn();
    run.measure("idle title", seconds);
    ::Game& game = *::Game::inst;
    // The lab, as the title's play button opens it on a record past the intro and the first fight.
    game.gameVars.tutorial.comix = true;
    game.gameVars.tutorial.firstBattle = true;
    game.particleManager->stopAllParticleSystems();
    game.showScene("scenes::WindowsScene");
    run.playUntil([&] { return game.currentShowingScene == "scenes::WindowsScene"; }, 60, "lab");
    const auto lab = Clock::now();
    while (secondsSince(lab) < 5)
      run.frames->turn();
    run.measure("lab", seconds);
    game.gameVars.showPrefight = false;
    FightTicket ticket;
    ticket.tournament = "europe1";
    ticket.enemy = *CreaturesManager::inst->enemyCreatures.returnCreatureById("europe1-1");
    game.selectedTournament = ticket;
    game.showScene("scenes::BattleScene");
    const auto enter = Clock::now();
    while (secondsSince(enter) < 5)
      run.frames->turn();
    run.measure("cup fight, the player's turn", seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    SDL_Quit();
    return 1;
  }
  SDL_Quit();
  return 0;
}
