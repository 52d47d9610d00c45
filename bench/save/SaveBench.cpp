// A full save of a game well under way: every gene and cup flag of the four playable creatures, the settings
// and the items, encoded and stored. Target: under 3 ms.
#include "engine/core/Trace.h"
#include "tests/save/SaveTesting.h"

#include <benchmark/benchmark.h>

namespace {

void fullSave(benchmark::State& run) {
  engine::MemoryStorage storage;
  SavedParts parts;
  for (PlayableCreature* creature : parts.creatures())
    for (Gene& gene : creature->skills) {
      gene.enabled = true;
      gene.upgrade = 3;
    }
  SaveRecord record;
  SaveState state = parts.state();
  record.load(storage, state);
  double now = 1798761600000.0;
  engine::TraceCapture quiet;
  for (auto _ : run) {
    record.writeFull(state, now);
    now += 1000;
    quiet.clear();
  }
  run.counters["bytes"] = static_cast<double>(slotEntry(storage, SaveRecord::mainEntry).size());
}

BENCHMARK(fullSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
