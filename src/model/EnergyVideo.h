#pragma once

#include "model/GameVars.h"

#include <functional>

// The reward of a watched energy video.
class EnergyVideo {
public:
  static constexpr int reward = 15;

  // Adds the reward, even above the maximum, and saves at once: a player who quits right after the video keeps it.
  static void credit(GameVars& vars, const std::function<void()>& save);
};
