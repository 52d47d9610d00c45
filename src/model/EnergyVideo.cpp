/*
 * Adds the points before calling save, so the save can include them.
 */
#include "model/EnergyVideo.h"

void EnergyVideo::credit(GameVars& vars, const std::function<void()>& save) {
  vars.energy += reward;
  save();
}
