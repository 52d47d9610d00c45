#pragma once

#include "engine/anim/Juggler.h"
#include "zembra/display/Library.h"
#include "zembra/display/Movie.h"

#include <memory>
#include <string>

// The game's front to one loaded animation library: makes movies by symbol name and puts each on the animation
// clock when it first reaches the stage. It keeps no list of its movies and never disposes the library.
class MovieCreator {
public:
  // `juggler` null: the main animation clock, the one the frame loop advances. A given clock must outlive the
  // movies made here.
  explicit MovieCreator(std::shared_ptr<zembra::Library> library, engine::Juggler* juggler = nullptr);

  // Throws the library's errors ("No such id '<name>'", "This Library has been disposed").
  std::shared_ptr<zembra::Movie> createMovie(const std::string& name);

  const std::shared_ptr<zembra::Library>& library() const { return _library; }

protected:
  std::shared_ptr<zembra::Library> _library;
  engine::Juggler& _juggler;
};
