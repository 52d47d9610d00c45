#include "model/creatures/Creature.h"

#include "model/creatures/LibrarySource.h"

#include <span>
#include <stdexcept>

namespace {

struct SkillRow {
  const char* id;
  const char* action;
  int cost;
};

const SkillRow basicSkillRows[] = {
    {"basic_teeth", "basic_head", 1},
    {"basic_arm", "basic_arm", 1},
    {"basic_leg", "basic_leg", 1},
    {"basic_heal", "basic_heal", 1},
};

const SkillRow advancedSkillRows[] = {
    {"basic_healbuff", "basic_healbuff", 1},   {"basic_defbuff", "basic_defbuff", 1},
    {"basic_attbuff", "basic_attbuff", 1},     {"basic_armstun", "basic_armstun", 2},
    {"basic_teethheal", "basic_teethheal", 2},
};

std::vector<Skill> skills(std::span<const SkillRow> rows) {
  std::vector<Skill> list;
  list.reserve(rows.size());
  for (const SkillRow& row : rows)
    list.push_back(
        {row.id, row.action, {row.cost, row.id, std::string(row.id) + "_name", std::string(row.id) + "_txt"}});
  return list;
}

const std::vector<Skill>& basicSkillTable() {
  static const std::vector<Skill> table = skills(basicSkillRows);
  return table;
}

const std::vector<Skill>& advancedSkillTable() {
  static const std::vector<Skill> table = skills(advancedSkillRows);
  return table;
}

} // namespace

Creature::Creature(engine::Random& random, std::string libraryName)
    : action_types(random), basicSkills(basicSkillTable()), advancedSkills(advancedSkillTable()),
      libraryName_(std::move(libraryName)) {}

ActionType* Creature::returnActionById(const std::string& id) {
  return action_types.find(id);
}

Creature::~Creature() = default;

void Creature::loadLibrary(std::function<void()> _onLoaded) {
  std::weak_ptr<bool> alive = alive_;
  source().load(libraryName_, [this, alive, _onLoaded = std::move(_onLoaded)] {
    if (!alive.expired())
      doloadLibrary(_onLoaded);
  });
}

// A missing archive or a failed build is shown as a load failure (traced with the archive's name, the loading
// overlay removed) instead of leaving the player under the overlay; the callback is not called.
void Creature::doloadLibrary(std::function<void()> _onLoaded) {
  if (libraryLoaded) {
    _onLoaded();
    return;
  }
  onLoaded = std::move(_onLoaded);
  LibrarySource& from = source();
  const std::string archive = "assets/" + libraryName_ + ".zip";
  std::weak_ptr<bool> alive = alive_;
  const bool building = from.build(
      libraryName_,
      [this, alive](std::shared_ptr<zembra::Library> library) {
        if (!alive.expired())
          onLibraryLoaded(std::move(library));
      },
      [&from, archive](std::exception_ptr error) { from.failure(archive, error); });
  if (!building)
    from.failure(archive, nullptr);
}

void Creature::onLibraryLoaded(std::shared_ptr<zembra::Library> library) {
  libraryLoaded = true;
  _library = std::move(library);
  if (onLoaded)
    onLoaded();
}

// Guarded by libraryLoaded, so a teardown that runs before any build, or after the library was freed, goes
// on to drop the archive's bytes instead of failing on the library.
void Creature::disposeLibrary() {
  const bool built = libraryLoaded;
  libraryLoaded = false;
  if (LibrarySource* from = LibrarySource::current())
    from->dispose(libraryName_, built ? _library : nullptr);
}

LibrarySource& Creature::source() const {
  LibrarySource* from = LibrarySource::current();
  if (!from)
    throw std::logic_error("no library source for " + libraryName_);
  return *from;
}
