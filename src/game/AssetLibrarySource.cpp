/*
 * Connects creature libraries to the game's shared asset store and the animation runtime. A caller
 * first loads the archive's bytes, then builds the library from them, and at the end disposes of
 * both.
 */
#include "game/AssetLibrarySource.h"

#include "engine/assets/AssetManager.h"
#include "game/Game.h"
#include "game/Main.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"

#include <any>

void AssetLibrarySource::load(const std::string& name, std::function<void()> onLoaded) {
  Main::loadAsset(*Game::assets, "assets/" + name + ".zip",
                  [onLoaded = std::move(onLoaded)](const std::string&) { onLoaded(); });
}

bool AssetLibrarySource::build(const std::string& name, std::function<void(std::shared_ptr<zembra::Library>)> onBuilt,
                               std::function<void(std::exception_ptr)> onFailed) {
  const auto bytes = Game::assets->getByteArray(name);
  // Without the archive's bytes false is the whole answer: neither callback is kept or called.
  if (!bytes)
    return false;
  auto future = zembra::LibraryLoader::loadBytes(*bytes);
  // After true, the outcome arrives through one of these two callbacks.
  future->succeeded().connect([onBuilt = std::move(onBuilt)](const std::any& value) {
    onBuilt(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  });
  future->failed().connect([onFailed = std::move(onFailed)](const std::exception_ptr& error) { onFailed(error); });
  return true;
}

void AssetLibrarySource::dispose(const std::string& name, const std::shared_ptr<zembra::Library>& library) {
  if (library)
    library->dispose();
  // The store pointer is null once the game object is gone, while a library may still need
  // disposing.
  if (Game::assets)
    Main::removeAsset(*Game::assets, name);
}

void AssetLibrarySource::failure(const std::string& archive, std::exception_ptr error) {
  Game::inst->showLoadFailure(archive, error);
}

const Text& AssetLibrarySource::text() const {
  return *Game::inst->_txt;
}
