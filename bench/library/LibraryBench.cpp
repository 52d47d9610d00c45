// Loading a library (zip, manifest, atlas decode, texture creation) against the raw work inside it: inflating every
// entry and decoding every PNG of the same archive. Prints the ratio; the loader should stay within 1.3 of it.
#include "engine/assets/ZipArchive.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Texture.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/ZipWriter.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Set by whichever function supplies the bytes, so it is empty until archive() has run once.
std::string archiveName;

// An archive of 4 atlases of 1024 x 1024 with 400 symbols and 100 movies, for when no generated library exists.
std::vector<std::uint8_t> writtenArchive() {
  nlohmann::ordered_json atlases = nlohmann::ordered_json::array();
  nlohmann::ordered_json movies = nlohmann::ordered_json::array();
  assetgen::ZipWriter zip;
  for (int a = 0; a < 4; ++a) {
    nlohmann::ordered_json textures = nlohmann::ordered_json::array();
    // Each atlas is a grid of ten by ten cells of 100 pixels, and symbol numbers continue across
    // atlases: a = 2, s = 37 gives s237 at (700, 300).
    for (int s = 0; s < 100; ++s)
      textures.push_back({{"symbol", "s" + std::to_string(a * 100 + s)},
                          {"rect", {(s % 10) * 100, (s / 10) * 100, 100, 100}},
                          {"origin", {50, 50}}});
    const std::string file = "atlas" + std::to_string(a) + ".png";
    atlases.push_back({{"file", file}, {"textures", textures}});
  }
  for (int m = 0; m < 100; ++m) {
    nlohmann::ordered_json kfs = nlohmann::ordered_json::array();
    // Ten keyframes of three frames start at 0, 3 and so on to 27, so a movie lasts 30 frames, one
    // second at the manifest's rate. Movie 99 ends on s108, so the references stay within the
    // first two atlases.
    for (int k = 0; k < 10; ++k)
      kfs.push_back({{"index", k * 3},
                     {"duration", 3},
                     {"ref", "s" + std::to_string((m + k) % 400)},
                     {"loc", {k, 2 * k}},
                     {"label", "l" + std::to_string(k)}});
    movies.push_back({{"id", "m" + std::to_string(m)}, {"layers", {{{"name", "a"}, {"keyframes", kfs}}}}});
  }
  const nlohmann::ordered_json manifest = {{"frameRate", 30},
                                           {"md5", "0"},
                                           {"movies", movies},
                                           {"textureGroups", {{{"scaleFactor", 1}, {"atlases", atlases}}}}};
  zip.add("library.json", manifest.dump());
  zip.add("md5", std::string("0"));
  zip.add("version", std::string("2"));
  for (int a = 0; a < 4; ++a) {
    auto surface = assetgen::Painter::blank(1024, 1024);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // The bytes vary with position and atlas number, so the images are neither flat nor identical.
    // Going by pitch covers any row padding too.
    for (int i = 0; i < surface->h * surface->pitch; ++i)
      pixels[i] = static_cast<std::uint8_t>((i * 7 + a) ^ (i >> 9));
    zip.add("atlas" + std::to_string(a) + ".png", assetgen::Painter::png(*surface), false);
  }
  archiveName = "an archive written by the bench";
  return zip.finish();
}

std::vector<std::uint8_t> largestLibrary() {
  std::filesystem::path largest;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields an empty range instead of an
  // exception, and the written archive is used. The empty() test must come first, since file_size
  // would throw on an empty path. Of equally large files the first one met stays.
  for (const auto& entry : std::filesystem::directory_iterator(KORVAXA_ASSETS_DIR, ec))
    if (entry.path().extension() == ".zip" &&
        (largest.empty() || entry.file_size() > std::filesystem::file_size(largest)))
      largest = entry.path();
  if (largest.empty())
    return writtenArchive();
  std::ifstream in(largest, std::ios::binary);
  archiveName = largest.string();
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The static is filled on the first call, so both benchmarks work on the same bytes and neither
// reads the disk again.
const std::vector<std::uint8_t>& archive() {
  static const std::vector<std::uint8_t> bytes = largestLibrary();
  return bytes;
}

void LoadLibrary(benchmark::State& state) {
  engine::MainLoop loop;
  engine::MainLoop::setCurrent(&loop);
  for (auto _ : state) {
    auto future = zembra::LibraryLoader::loadBytes(archive(), nullptr, 1);
    // Loading progresses as the loop is advanced, so the benchmark turns it by hand until the
    // future completes; the 0.001 is the time passed to the loop, not a sleep.
    while (!future->isComplete())
      loop.advance(0.001);
    if (!future->isSuccessful())
      throw std::runtime_error("the library did not load");
    benchmark::DoNotOptimize(future->valueAs<std::shared_ptr<zembra::Library>>());
  }
  engine::MainLoop::setCurrent(nullptr);
}

void InflateAndDecode(benchmark::State& state) {
  for (auto _ : state) {
    // The archive is opened anew in each iteration, so reading its directory counts towards the
    // raw work as it does for the loader.
    const engine::ZipArchive zip(archive());
    for (const auto& name : zip.names()) {
      auto bytes = zip.read(name);
      if (name.size() > 4 && name.ends_with(".png"))
        benchmark::DoNotOptimize(engine::Texture::fromEncoded(bytes));
      else
        benchmark::DoNotOptimize(bytes);
    }
  }
}

BENCHMARK(LoadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(InflateAndDecode)->Unit(benchmark::kMillisecond);

// Prints as the console reporter does, but first keeps the time per iteration of each run so that
// main can divide them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.iterations > 0)
        perIteration[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perIteration;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Must come before the printf: it sets archiveName, and the order in which the printf's
  // arguments are evaluated is not fixed. It also keeps the file reading out of the timings.
  archive();
  std::printf("Library: %s (%zu bytes)\n", archiveName.c_str(), archive().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // These keys must equal the registered benchmark names; options that add a suffix to a name
  // would break the lookup. A command-line filter can leave either one out, and then no ratio is
  // printed. 26 ms against 20 ms would print 1.300.
  const auto load = reporter.perIteration.find("LoadLibrary");
  const auto raw = reporter.perIteration.find("InflateAndDecode");
  if (load != reporter.perIteration.end() && raw != reporter.perIteration.end() && raw->second > 0)
    std::printf("Load / (inflate + decode) = %.3f (target <= 1.3)\n", load->second / raw->second);
  benchmark::Shutdown();
  return 0;
}
