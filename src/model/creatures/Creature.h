#pragma once

#include "engine/core/Random.h"
#include "model/creatures/ActionType.h"
#include "model/creatures/ActionTypes.h"
#include "model/creatures/Skill.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zembra {
class Library;
}
class LibrarySource;

// The base of every creature object: its own battle-action table over the rows parsed once per run, and the
// basic and advanced skills, which no one changes and every object shares. The table's four random poison
// powers are drawn from `random` when the object is made, in table order, so every object keeps its own powers
// for the run. Each object also loads, holds and
// frees its own animation library, built from the archive "assets/<libraryName>.zip" kept in the asset store as
// the byte array <libraryName>.
class Creature {
public:
  // A creature without a library name (a bare action table) has no library to load.
  explicit Creature(engine::Random& random, std::string libraryName = {});
  virtual ~Creature();
  Creature(const Creature&) = delete;
  Creature& operator=(const Creature&) = delete;

  // The object's own record (not a copy) with that exact id, or null.
  ActionType* returnActionById(const std::string& id);

  // Queues the archive through the library source on every call; once it is in the store, doloadLibrary runs.
  void loadLibrary(std::function<void()> _onLoaded);
  // Calls back at once when the library is built; otherwise keeps the callback (replacing one kept before) and
  // builds the library from the archive's bytes. A build that fails is reported as the archive's load failure
  // and never calls back.
  void doloadLibrary(std::function<void()> _onLoaded);
  // Frees the library and drops the archive's bytes; harmless before any build and when called twice.
  void disposeLibrary();
  const std::string& libraryName() const { return libraryName_; }

  ActionTypes action_types;
  const std::vector<Skill>& basicSkills;
  const std::vector<Skill>& advancedSkills;
  // The library once built; after disposeLibrary it still refers to the disposed library until the next build.
  std::shared_ptr<zembra::Library> _library;

protected:
  virtual void onLibraryLoaded(std::shared_ptr<zembra::Library> library);
  // The installed library source; throws std::logic_error when the shell installed none.
  LibrarySource& source() const;

private:
  std::string libraryName_;
  std::function<void()> onLoaded;
  bool libraryLoaded = false;
  // Completions that arrive after the object is gone find this expired.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
