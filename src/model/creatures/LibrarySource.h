#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace zembra {
class Library;
}
class Text;

// Where a creature's animation library comes from: the shell's asset store and animation runtime, behind the
// few calls a creature makes, so the creatures link neither. The shell installs one for the run; a library
// named <name> is built from the archive "assets/<name>.zip", kept in the store as the byte array <name>.
class LibrarySource {
public:
  virtual ~LibrarySource() = default;

  // The source installed by the shell, or null.
  static LibrarySource* current();
  // Installs `source` (null: none) for every creature.
  static void setCurrent(LibrarySource* source);

  // Queues the archive into the store; `onLoaded` runs once the store holds it, never inside this call.
  virtual void load(const std::string& name, std::function<void()> onLoaded) = 0;
  // Builds the library from the stored archive: false when the store does not hold it; otherwise exactly one
  // of the callbacks runs on a later turn.
  virtual bool build(const std::string& name, std::function<void(std::shared_ptr<zembra::Library>)> onBuilt,
                     std::function<void(std::exception_ptr)> onFailed) = 0;
  // Frees `library` (null: nothing built) and drops the archive from the store.
  virtual void dispose(const std::string& name, const std::shared_ptr<zembra::Library>& library) = 0;
  // An archive that is missing or cannot be built (`error` null when missing): shown to the player, so the
  // game never waits under the loading overlay.
  virtual void failure(const std::string& archive, std::exception_ptr error) = 0;
  // The active text table, which names a creature when its library first loads.
  virtual const Text& text() const = 0;
};
