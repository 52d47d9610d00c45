#pragma once

#include "engine/core/Signal.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

#include <functional>
#include <memory>

namespace engine {

class AudioBackend;
class MainLoop;
class Platform;
class Renderer;

// What an application runs on: the loop, the device and the speakers. The desktop app and the headless
// driver each make one.
struct Services {
  MainLoop& loop;
  Platform& platform;
  AudioBackend& audio;
};

// The display engine instance: the stage with the application's root object, a native overlay layer drawn
// above the stage in stage units (for what must show before any asset is loaded), and the frame: device
// events, the loop's time sources, enter-frame and drawing. While stopped, the animation clock and the
// enter-frame stand still and nothing is drawn; runtime timers go on.
class Engine {
public:
  using RootFactory = std::function<std::shared_ptr<DisplayObject>()>;

  Engine(Services services, double stageWidth, double stageHeight, RootFactory makeRoot);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that the application made last; null before.
  static Engine* current();

  Services& services() { return services_; }
  Stage& stage() { return *stage_; }
  Sprite& nativeOverlay() { return *overlay_; }
  // Created on the first frame, as the engine reports when it is ready to show content.
  const std::shared_ptr<DisplayObject>& root() const { return root_; }
  Signal<> rootCreated;
  // Once a frame, stopped or not, after the device's events: for services the application polls itself
  // (network clients).
  Signal<> polling;

  void start();
  void stop();
  bool started() const { return started_; }

  // Screen pixels per stage unit.
  double contentScaleFactor() const { return contentScale_; }
  void setViewport(int pixelWidth, int pixelHeight);

  // One frame of `seconds`.
  void frame(double seconds);
  // Draws the stage and the native overlay above it when anything shown changed since `renderer` drew them last;
  // skipped while stopped. Returns whether it drew.
  bool render(Renderer& renderer);
  // Seconds until a frame next has anything to do (see MainLoop::quietFor): a loop may sleep that long, or until
  // the next input.
  double quietFor() const;

private:
  Services services_;
  std::shared_ptr<Stage> stage_;
  std::shared_ptr<Sprite> overlay_;
  std::shared_ptr<DisplayObject> root_;
  RootFactory makeRoot_;
  bool started_ = false;
  double contentScale_ = 1;
};

} // namespace engine
