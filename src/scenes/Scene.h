#pragma once

#include "engine/anim/ClockScope.h"
#include "engine/display/Sprite.h"
#include "scenes/SceneHooks.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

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
  // A later step of the set-up (a load completion), guarded by the clock. A failure inside it is handed to the
  // shell, which traces it with `what`, shows the error dialog and leads back to the title: the loading overlay
  // never stays up over a screen that will not come.
  template <typename Fn> auto setupStep(std::string what, Fn fn) const {
    return _clock.guard([what = std::move(what), fn = std::move(fn)](auto&&... args) {
      try {
        fn(std::forward<decltype(args)>(args)...);
      } catch (const std::exception&) {
        failSetup(what, std::current_exception());
      }
    });
  }

  engine::ClockScope _clock;

private:
  // Takes its own copy of `what`: going back disposes the scene and the step that failed.
  static void failSetup(std::string what, const std::exception_ptr& error);
};

} // namespace scenes
