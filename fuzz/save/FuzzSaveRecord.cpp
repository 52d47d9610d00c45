// The save record's load alone on arbitrary slot entries, over the parts of the game a record reaches. The only
// failure allowed is the load's own std::runtime_error; anything else (another exception, a crash, a sanitizer
// report) is a fault.
#include "engine/core/Trace.h"
#include "tests/save/SaveTesting.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Calls `f` on each row of `rows` with the row of `built` at its place; the lists have the same shape.
template <class Rows, class F> void pairwise(Rows& rows, const Rows& built, F f) {
  auto from = built.begin();
  for (auto& row : rows)
    f(row, *from++);
}

void restore(PlayableCreature& creature, const PlayableCreature& built) {
  creature.creatureName = built.creatureName;
  creature.level = built.level;
  creature.skillSlots = built.skillSlots;
  creature.exp = built.exp;
  creature.look = built.look;
  // A gene's own state; the rest refers to its kind's table.
  pairwise(creature.skills, built.skills, [](Gene& gene, const Gene& from) {
    gene.enabled = from.enabled;
    gene.justAdded = from.justAdded;
    gene.upgrade = from.upgrade;
  });
  // The cup table's flags; its ids and rewards stay as built.
  pairwise(creature.worldCup.tournament, built.worldCup.tournament,
           [](CupTournament& continent, const CupTournament& from) {
             pairwise(continent.levels, from.levels, [](CupLevel& cup, const CupLevel& fromCup) {
               cup.locked = fromCup.locked;
               cup.completed = fromCup.completed;
               cup.started = fromCup.started;
               pairwise(cup.enemies, fromCup.enemies,
                        [](CupFight& fight, const CupFight& fromFight) { fight.completed = fromFight.completed; });
             });
           });
}

// The parts a load restores into are built once, as building five creatures for every input took a fifth of
// the time; before each input, whatever a load may change is put back as it was built.
struct Parts {
  SavedParts built;
  SavedParts parts;
  SaveState state = parts.state();

  SaveState& fresh() {
    for (std::size_t i = 0; i < 4; ++i)
      restore(*parts.creatures()[i], *built.creatures()[i]);
    restore(parts.enemyDog, built.enemyDog);
    parts.available = built.available;
    parts.items = built.items;
    parts.gameVars = built.gameVars;
    parts.selectedChar = built.selectedChar;
    parts.languagesLoaded.clear();
    return state;
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  // The first byte picks whether the rest is stored as it is or as the Base64 of it, so that the fuzzer also
  // reaches the JSON behind the encoding. A NUL byte splits the record from the stamp.
  const bool encode = data[0] & 1;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\0');
  const auto entry = [&](const std::string& text) { return encode ? Base64::encode(text) : text; };
  engine::MemoryStorage storage;
  storage.set(SaveRecord::slot, SaveRecord::mainEntry, entry(rest.substr(0, split)));
  if (split != std::string::npos)
    storage.set(SaveRecord::slot, SaveRecord::stampEntry, entry(rest.substr(split + 1)));

  engine::TraceCapture quiet;
  static Parts parts;
  SaveRecord record;
  try {
    record.load(storage, parts.fresh());
  } catch (const std::runtime_error&) {
  }
  return 0;
}
