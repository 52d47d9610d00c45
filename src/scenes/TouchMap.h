#pragma once

#include "engine/display/Geometry.h"
#include "engine/display/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ClockScope;
class TouchEvent;
class WheelEvent;
} // namespace engine

struct ContinentCoord;

namespace scenes {

// Where the map holder sits in its scene: position, one scale for both axes, and the pivot in its own units.
struct MapPose {
  double x = 0;
  double y = 0;
  double scale = 1;
  double pivotX = 0;
  double pivotY = 0;

  engine::Matrix matrix() const;
  bool operator==(const MapPose&) const = default;
};

// The steps of pan and zoom as functions of the pose alone, so that their arithmetic can be checked by itself.
namespace mapview {

constexpr double minScale = 0.75;
constexpr double maxScale = 1.5;
// The map follows one finger at half its speed, times the scale of the last release.
MapPose panned(MapPose pose, engine::Point movement, double scX);
// The fling a release adds: each moved component replaces its earlier value.
engine::Point fling(engine::Point fling, engine::Point movement, double scX);
// A zoom by `factor` about a point that moves from `previousCentre` to `currentCentre` (scene units): the pivot
// goes under the previous centre, the position to the current one, and the scale is kept in 0.75..1.5.
MapPose zoomed(MapPose pose, engine::Point previousCentre, engine::Point currentCentre, double factor);
// Two fingers, from their previous to their current positions in the scene: a zoom about their midpoint by the
// ratio of their spreads.
MapPose pinched(MapPose pose, engine::Point previousA, engine::Point previousB, engine::Point currentA,
                engine::Point currentB);
// One notch of the mouse wheel away from the user zooms in by this much.
constexpr double wheelFactor = 1.1;
// The pivot back on the origin without moving what is shown.
MapPose recentred(MapPose pose);
// Keeps the map over the stage from x 0 to 800 and y 50 to 600 at scale s, each axis tested high side first.
engine::Point clamped(engine::Point target, double s, double contW, double contH);
// The position that puts the map point (in map-picture pixels) in the middle of the stage at `scale`.
engine::Point centring(engine::Point mapPoint, double scale, double contW, double contH);

} // namespace mapview

// The pannable, zoomable holder of the world map and its dots. One finger pans with a fling on release, two
// pinch between 0.75 and 1.5, the mouse wheel zooms about the pointer; every release eases back inside the
// bounds, and each rest tells the owner which dots to show.
class TouchMap : public engine::Sprite {
public:
  // What the map asks of the scene that holds it.
  class Owner {
  public:
    virtual ~Owner() = default;
    virtual void showDots(const std::string& whatContinent, bool forceShow) = 0;
    virtual const std::vector<ContinentCoord>& continents() const = 0;
  };
  // A point to glide to: the view id shown on arrival and the map-picture pixels.
  struct Target {
    std::string id;
    double x = 0;
    double y = 0;
  };

  TouchMap(std::shared_ptr<engine::DisplayObject> contents, Owner& owner, engine::ClockScope& clock);

  void setTouch(bool how);
  bool touchAttached() const { return _touch; }
  void centerZoomOn(const Target& obj, double scaleTo = 1.5, double time = 0.3, bool forceShow = false);
  void findNearContinentAndShowDots(double x, double y);

  MapPose pose() const;
  void setPose(const MapPose& pose);

  void dispose() override;

  std::shared_ptr<engine::DisplayObject> contents;
  double contW = 0;
  double contH = 0;
  double scX = 1;
  static constexpr double scaleBorder = 1.25;
  double dx = 0;
  double dy = 0;

private:
  void onTouch(engine::TouchEvent& event);
  void onWheel(engine::WheelEvent& event);
  void release();
  void addMove(const std::string& id, bool forceShow);
  engine::Point convertCoords(const ContinentCoord& point) const;

  Owner& _owner;
  engine::ClockScope& _clock;
  bool _touch = false;
  // The release that ends a wheel zoom, pending until the wheel rests.
  std::uint32_t _wheelRelease = 0;
};

} // namespace scenes
