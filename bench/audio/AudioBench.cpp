// The game's music tracks as the mixer plays them: a second of a track streamed from its stored PCM, converted
// to the mixer's output in the sizes the mixer asks for, against decoding the whole track once; with the bytes
// each way keeps (the file's, or the decoded samples'; the decode's buffer is several times larger again).
#include "engine/audio/WavPcm.h"
#include "engine/audio/WavStream.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100, kAsk = 4096;
const engine::PcmFormat kOutput{AUDIO_S16SYS, 2, kRate};
const char* const kTracks[] = {"menu_snd", "battle1_snd", "battle2_snd", "battle3_snd", "intro_snd", "prefight_snd"};

std::vector<std::uint8_t> trackBytes(int track) {
  std::ifstream in(std::string(KORVAXA_ASSETS_DIR) + "/audio/" + kTracks[track] + ".wav", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void streamASecond(benchmark::State& run) {
  const auto bytes = trackBytes(static_cast<int>(run.range(0)));
  const auto pcm = engine::WavPcm::find(bytes);
  if (!pcm) {
    run.SkipWithError("no such track");
    return;
  }
  run.SetLabel(kTracks[run.range(0)]);
  std::vector<std::uint8_t> out(kAsk);
  for (auto _ : run) {
    engine::WavStream stream(*pcm, 0, 9999, kOutput);
    for (int given = 0; given < kRate * 4; given += kAsk)
      stream.fill(out.data(), kAsk);
    benchmark::DoNotOptimize(out.data());
  }
  run.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void decodeWhole(benchmark::State& run) {
  const auto bytes = trackBytes(static_cast<int>(run.range(0)));
  run.SetLabel(kTracks[run.range(0)]);
  Uint32 decoded = 0;
  for (auto _ : run) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
      run.SkipWithError(Mix_GetError());
      return;
    }
    decoded = chunk->alen;
    Mix_FreeChunk(chunk);
  }
  run.counters["decoded_bytes"] = static_cast<double>(decoded);
}

BENCHMARK(streamASecond)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeWhole)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  // The whole decode converts to the open device's format; the dummy device opens as asked.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Mix_CloseAudio();
  SDL_Quit();
  return 0;
}
