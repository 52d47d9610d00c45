#pragma once

#include "model/creatures/LookPart.h"

#include <functional>
#include <vector>

namespace engine {
class ClockScope;
class Random;
} // namespace engine
namespace zembra {
class Movie;
}

// The capsule of both labs in which the creature stands: its lid comes down with electric sounds, the capsule
// shakes in smoke, and the lid rises with steam. The rest position is read once, when the station is taken over,
// so gene actions that overlap never make it creep.
class MutationStation {
public:
  static constexpr double lidDown = 198;
  static constexpr double lidUp = -120;

  MutationStation(zembra::Movie& station, engine::ClockScope& clock, engine::Random& random);

  // The lid descends (1 s), then the station shakes (1.5 s); `shaken` runs when it is back at rest.
  void mutateCreature(std::function<void()> shaken);
  void shakeStation(std::function<void()> shaken);
  // Smoke, and the lid rises from where it is to rest on "idle" (1 s) with steam.
  void rise();
  // The lid above the creature and the smoke.
  void lidOnTop();

  zembra::Movie& station() const { return station_; }

  // Puts the look on a creature movie "char_mc": each part on its frame, the far limbs darkened when `darken`,
  // the head's own variant idling; the body idles too.
  static void wearLook(zembra::Movie& creature, const std::vector<LookPart>& look, bool darken);

private:
  void shakeMove(int move, const std::function<void()>& shaken);
  double offset();

  zembra::Movie& station_;
  zembra::Movie& lid_;
  engine::ClockScope& clock_;
  engine::Random& random_;
  double restX_;
  double restY_;
};
