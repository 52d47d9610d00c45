#pragma once

#include "zembra/display/Library.h"
#include "zembra/display/SymbolCreator.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace zembra {

class LibraryImpl : public Library {
public:
  using Creators = std::map<std::string, std::shared_ptr<SymbolCreator>>;

  LibraryImpl(std::vector<std::shared_ptr<engine::Texture>> baseTextures, Creators creators, bool isNamespaced);

  std::shared_ptr<Movie> createMovie(const std::string& symbol) override;
  std::shared_ptr<engine::Image> createImage(const std::string& symbol) override;
  std::shared_ptr<engine::DisplayObject> createDisplayObject(const std::string& name) override;
  void dispose() override;

  bool isNamespaced() const { return isNamespaced_; }

private:
  void checkNotDisposed() const;

  Creators creators_;
  // None once disposed, which is also the disposed marker.
  std::optional<std::vector<std::shared_ptr<engine::Texture>>> baseTextures_;
  bool isNamespaced_;
  // The symbols being built, outermost first: a symbol that contains itself is refused instead of recursing.
  std::vector<std::string> building_;
};

} // namespace zembra
