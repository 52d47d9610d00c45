#pragma once

#include <memory>

namespace engine {
class DisplayObject;
}

namespace zembra {

class Library;

// Makes one new display of a library symbol.
class SymbolCreator {
public:
  virtual ~SymbolCreator() = default;
  // `library` owns the creator; nested symbols come from it.
  virtual std::shared_ptr<engine::DisplayObject> create(Library& library) = 0;
};

} // namespace zembra
