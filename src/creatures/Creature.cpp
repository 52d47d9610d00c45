#include "creatures/Creature.h"

#include "creatures/ActionTable.h"
#include "engine/assets/AssetManager.h"
#include "game/Game.h"
#include "game/Main.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"

#include <span>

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
  for (const SkillRow& row : rows)
    list.push_back(
        {row.id, row.action, {row.cost, row.id, std::string(row.id) + "_name", std::string(row.id) + "_txt"}});
  return list;
}

} // namespace

Creature::Creature(engine::Random& random, std::string libraryName)
    : basicSkills(skills(basicSkillRows)), advancedSkills(skills(advancedSkillRows)),
      libraryName_(std::move(libraryName)) {
  const std::vector<ActionTableRow>& table = actionTable();
  action_types.reserve(table.size());
  for (const ActionTableRow& row : table)
    action_types.push_back(row.draw(random));
}

ActionType* Creature::returnActionById(const std::string& id) {
  for (ActionType& record : action_types)
    if (record.id == id)
      return &record;
  return nullptr;
}

Creature::~Creature() = default;

void Creature::loadLibrary(std::function<void()> _onLoaded) {
  std::weak_ptr<bool> alive = alive_;
  Main::loadAsset(*Game::assets, "assets/" + libraryName_ + ".zip",
                  [this, alive, _onLoaded = std::move(_onLoaded)](const std::string&) {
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
  const std::string archive = "assets/" + libraryName_ + ".zip";
  const auto bytes = Game::assets->getByteArray(libraryName_);
  if (!bytes) {
    Game::inst->showLoadFailure(archive);
    return;
  }
  auto future = zembra::LibraryLoader::loadBytes(*bytes);
  std::weak_ptr<bool> alive = alive_;
  future->succeeded().connect([this, alive](const std::any& value) {
    if (!alive.expired())
      onLibraryLoaded(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  });
  future->failed().connect([archive](const std::exception_ptr& error) { Game::inst->showLoadFailure(archive, error); });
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
  if (built && _library)
    _library->dispose();
  if (Game::assets)
    Main::removeAsset(*Game::assets, libraryName_);
}
