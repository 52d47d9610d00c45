#pragma once

#include "engine/display/TextField.h"
#include "ui/PanelKit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class ClockScope;
class DisplayObjectContainer;
} // namespace engine
namespace zembra {
class Movie;
}
class MovieCreator;
class PlayableCreature;

// The small screen beside the mutation station of both labs: the creature's name, a level line with its bar and
// six battle values, covered by noise while the station works. Each lab passes the values it shows.
class StatsMonitor {
public:
  struct Values {
    std::string name;
    std::string life;
    std::string attack;
    std::string defence;
    std::string crit;
    std::string evasion;
    std::string heal;
  };
  // The level line: its label, the number (or sign) centred on the bar, and the bar's fill (not capped).
  struct Level {
    std::string label;
    std::string number;
    double fill = 0;
    // The bar's container; the bar movie inside it is named `barName`.
    std::string sprite;
    std::string barName;
  };

  // What the player's lab shows of its creature; the level line is read at set-up only.
  static Values valuesOf(const PlayableCreature& creature);
  static Level levelOf(const PlayableCreature& creature);
  // The share of damage blocked by a damage factor: 0.85 shows "15%".
  static std::string blocked(double defence);
  static std::string percent(double fraction);

  // `monitor` is the lab window's "monitor"; its children are added here.
  StatsMonitor(engine::DisplayObjectContainer& monitor, MovieCreator& movies, engine::ClockScope& clock);

  void setupMonitor(const Level& level, const Values& values);
  // Noise fades in over the values.
  void turnOffMonitor();
  // The values are replaced at once; the noise lifts after 0.7 s.
  void updateMonitor(const Values& values);
  // The level line's bar.
  void setFill(double fill);

private:
  void write(const Values& values);
  // A label added to the monitor.
  std::shared_ptr<engine::TextField> field(const panelkit::LabelSpec& spec);

  engine::DisplayObjectContainer& monitor_;
  MovieCreator& movies_;
  engine::ClockScope& clock_;
  std::shared_ptr<zembra::Movie> noise_;
  engine::DisplayObject* fill_ = nullptr;
};
