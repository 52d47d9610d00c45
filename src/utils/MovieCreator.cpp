#include "utils/MovieCreator.h"

#include "engine/core/MainLoop.h"
#include "engine/display/Event.h"

MovieCreator::MovieCreator(std::shared_ptr<zembra::Library> library, engine::Juggler* juggler)
    : _library(std::move(library)), _juggler(juggler ? *juggler : engine::MainLoop::current().juggler()) {}

std::shared_ptr<zembra::Movie> MovieCreator::createMovie(const std::string& name) {
  auto movie = _library->createMovie(name);
  // Once only: a movie that leaves the stage also leaves the clock, and showing it again does not bring it back.
  const engine::ListenerKey key{this, 0};
  std::weak_ptr<zembra::Movie> weak = movie;
  engine::Juggler* juggler = &_juggler;
  movie->addEventListener(engine::Event::ADDED_TO_STAGE, key, [weak, juggler, key](engine::Event&) {
    if (auto shown = weak.lock()) {
      shown->removeEventListener(engine::Event::ADDED_TO_STAGE, key);
      juggler->add(shown);
    }
  });
  return movie;
}
