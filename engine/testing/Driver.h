#pragma once

#include "engine/audio/RecordingBackend.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Geometry.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessPlatform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DisplayObject;
class SoftwareTarget;

struct DriverOptions {
  int screenWidth = 800;
  int screenHeight = 600;
  std::string platformName = "desktop";
  std::string languageCode = "en";
  // Local time at the start of the run.
  double epochStartMs = 1798761600000.0;
};

// Runs an application headless on virtual time and acts on it as a player would: every touch goes through the
// stage's real hit test at the object's centre. The application makes its Engine from services(); the driver
// drives the engine made last. Trace lines are captured for the driver's lifetime.
class Driver {
public:
  explicit Driver(DriverOptions options = {});
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Services services() { return {loop_, platform_, audio_}; }
  MainLoop& loop() { return loop_; }
  HeadlessPlatform& platform() { return platform_; }
  RecordingBackend& audio() { return audio_; }
  // Throws std::logic_error before the application has made its engine.
  Engine& engine() const;
  Stage& stage() const { return engine().stage(); }

  static constexpr double kFrame = 1.0 / 60;
  // Runs frames of 1/60 s (the last one shorter when `seconds` is not a whole number of frames).
  void advance(double seconds);
  void frame(double seconds = kFrame);

  // A name path from the stage: each segment is the name of an object somewhere below the previous one
  // ("pauseShop/panel/buy_btn"), the first match in drawing order. find throws std::runtime_error when a
  // segment is not found; tryFind answers null.
  std::shared_ptr<DisplayObject> find(std::string_view path) const;
  std::shared_ptr<DisplayObject> tryFind(std::string_view path) const;
  // The same walk from any object, shown or not; null when a segment is not found.
  static std::shared_ptr<DisplayObject> findBelow(const DisplayObject& from, std::string_view path);
  // The centre of the object's bounds on the stage.
  Point centreOf(const DisplayObject& object) const;

  // Press, one frame, release. Throws std::runtime_error when the hit test at the object's centre finds
  // something that is neither the object nor inside it (it is covered or cannot be touched). A press of touch 0
  // (the mouse) first hovers over its point, as a mouse does.
  void tap(std::string_view path);
  void tap(const DisplayObject& object);
  void press(const DisplayObject& object);
  void release(const DisplayObject& object);
  void hover(const DisplayObject& object);
  void tapAt(Point p);
  void pressAt(Point p, int touchId = 0);
  void moveTo(Point p, int touchId = 0);
  void releaseAt(Point p, int touchId = 0);
  void hoverAt(Point p);
  // Press at `from`, move in `steps` frames to `to`, release there.
  void drag(Point from, Point to, int steps = 5);
  // Two touches around `centre`, `fromDistance` apart, moved together in `steps` frames until `toDistance`
  // apart; each step is one event with both touches moved.
  void pinch(Point centre, double fromDistance, double toDistance, int steps = 5);

  // Draws the current frame headless and writes it as PNG.
  void screenshot(const std::string& path);

  const std::vector<std::string>& traceLines() const { return trace_.lines(); }
  const std::vector<std::string>& openedUrls() const { return platform_.openedUrls(); }
  const std::vector<RecordingBackend::Call>& sounds() const { return audio_.calls(); }

private:
  void checkReachable(const DisplayObject& object, Point p) const;

  DriverOptions options_;
  TraceCapture trace_;
  MainLoop loop_;
  HeadlessPlatform platform_;
  RecordingBackend audio_;
  std::unique_ptr<SoftwareTarget> target_;
};

} // namespace engine
