#pragma once

#include "model/creatures/LibrarySource.h"

// The creatures' library source in the game: archives through the shared asset store (Game::assets),
// libraries built by the animation runtime, failures shown by Game::showLoadFailure, names in Game::_txt.
class AssetLibrarySource : public LibrarySource {
public:
  void load(const std::string& name, std::function<void()> onLoaded) override;
  bool build(const std::string& name, std::function<void(std::shared_ptr<zembra::Library>)> onBuilt,
             std::function<void(std::exception_ptr)> onFailed) override;
  void dispose(const std::string& name, const std::shared_ptr<zembra::Library>& library) override;
  void failure(const std::string& archive, std::exception_ptr error) override;
  const Text& text() const override;
};
