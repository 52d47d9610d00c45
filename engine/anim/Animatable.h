#pragma once

#include "engine/core/Signal.h"

namespace engine {

// An object the animation clock advances once per frame with the seconds elapsed since the last frame.
class Animatable {
public:
  Animatable() = default;
  Animatable(const Animatable&) = delete;
  Animatable& operator=(const Animatable&) = delete;
  virtual ~Animatable() = default;

  virtual void advanceTime(double seconds) = 0;
  // Seconds of advancing that would change nothing the object shows or does: 0 when the next frame may, as for
  // anything that moves. An idle application sleeps that long.
  virtual double quietFor() const { return 0; }

  // The clock's removal event: every Juggler holding the object lets it go when it is dispatched (a finished
  // tween, a movie leaving the stage, a disposed clock scope).
  Signal<> removeFromJuggler;
  void dispatchRemoveFromJuggler() { removeFromJuggler.emit(); }
};

} // namespace engine
