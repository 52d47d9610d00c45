#pragma once

#include "scenes/Scene.h"

#include <memory>
#include <string>

namespace zembra {
class Future;
class Library;
} // namespace zembra

namespace scenes {

// A scene that is not built yet: it loads its archive's library behind the loading overlay, shows its title
// and a "back_bt" button that returns to the title screen, and frees the library and the archive when
// disposed. A library that cannot be built is reported by Game::showLoadFailure.
class PlaceholderScene : public Scene {
public:
  // `archive` is the asset name of the scene's archive ("map" for "assets/map.zip").
  PlaceholderScene(std::string title, std::string archive);

  const std::shared_ptr<zembra::Library>& library() const { return _library; }

  void dispose() override;

private:
  void build();

  std::string _title;
  std::string _archive;
  std::shared_ptr<zembra::Future> _future;
  std::shared_ptr<zembra::Library> _library;
};

} // namespace scenes
