#pragma once

#include "engine/anim/ClockScope.h"
#include "engine/display/Sprite.h"
#include "scenes/SceneHooks.h"

#include <memory>

class Up;

namespace scenes {

// The base of the five scenes: a display container with a clock of its own. Whatever a scene schedules on
// its clock (delayed calls, tweens, timers, guarded load callbacks) ends when the scene is disposed. The
// overlay reaches the scene through its hooks.
class Scene : public engine::Sprite, public SceneHooks {
public:
  Scene() = default;

  engine::ClockScope& clock() { return _clock; }

  // The top bar of the map and the labs, which the shell, the overlay and the ads front refresh; none elsewhere.
  std::shared_ptr<Up> up;
  void updateUp() override;
  void updateEnegry(int no = -1) override;

  // Scenes free what they hold, then call this, which stops the clock and disposes the children.
  void dispose() override;

protected:
  engine::ClockScope _clock;
};

} // namespace scenes
