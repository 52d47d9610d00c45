#pragma once

#include <functional>
#include <memory>

namespace engine {
class Timer;
}

struct GameVars;

// The energy clock: one point of energy back for every minute of wall-clock time until gameVars.energy reaches
// gameVars.energyMax. gameVars.lastLocalTime stamps the start of the running minute, so time away counts when
// the clock is started again. Time and the timer come from the current main loop.
class EnergyClock {
public:
  struct Hooks {
    std::function<void()> fullSave;
    // A save of the stamp alone, dated that many seconds before now.
    std::function<void(double seconds)> stampSave;
    // Shows the energy and the seconds to the next point where a scene's top bar shows them; may throw.
    std::function<void(double seconds)> showEnergy;
  };

  EnergyClock(GameVars& gameVars, Hooks hooks);
  ~EnergyClock();

  // The one-second timer; made once, by the save load. Until then starting and stopping only credit time.
  void createTimer(std::function<void()> onTick);
  bool hasTimer() const { return timer_ != nullptr; }
  bool running() const;

  // startTimer: credits the whole minutes since the stamp and starts ticking (unless it ticks already), or with
  // justAddMissedEnergy only credits them, whatever the timer does. Otherwise stops the timer.
  void enable(bool startTimer, bool justAddMissedEnergy = false);
  // One tick: a point (and a full save) once a minute has run, a stamp save every 20 seconds in between.
  void tick();

private:
  void refresh(double seconds);

  GameVars& gameVars_;
  Hooks hooks_;
  std::unique_ptr<engine::Timer> timer_;
};
