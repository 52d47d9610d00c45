// The save record's load alone on arbitrary slot entries, over the parts of the game a record reaches. The only
// failure allowed is the load's own std::runtime_error; anything else (another exception, a crash, a sanitizer
// report) is a fault.
#include "engine/core/Trace.h"
#include "tests/save/SaveTesting.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void restore(PlayableCreature& creature, const PlayableCreature& built) {
  creature.creatureName = built.creatureName;
  creature.level = built.level;
  creature.skillSlots = built.skillSlots;
  creature.exp = built.exp;
  // The cup table's flags; its ids and rewards stay as built.
  for (std::size_t c = 0; c < creature.worldCup.tournament.size(); ++c)
    for (std::size_t l = 0; l < creature.worldCup.tournament[c].levels.size(); ++l) {
      CupLevel& cup = creature.worldCup.tournament[c].levels[l];
      const CupLevel& builtCup = built.worldCup.tournament[c].levels[l];
      cup.locked = builtCup.locked;
      cup.completed = builtCup.completed;
      cup.started = builtCup.started;
      for (std::size_t f = 0; f < cup.enemies.size(); ++f)
        cup.enemies[f].completed = builtCup.enemies[f].completed;
    }
  creature.look = built.look;
  // A gene's own state; the rest refers to its kind's table.
  for (std::size_t k = 0; k < creature.skills.size(); ++k) {
    creature.skills[k].enabled = built.skills[k].enabled;
    creature.skills[k].justAdded = built.skills[k].justAdded;
    creature.skills[k].upgrade = built.skills[k].upgrade;
  }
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
