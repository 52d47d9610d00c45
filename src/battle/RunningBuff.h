#pragma once

#include "model/creatures/ActionType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One buff or debuff in force: a copy of an action's or an item's record, never the table's own. `id` names
// its icon in the view. A record counts in every hit while it is in its list, whatever its `time`; only the
// sweep takes it out.
struct RunningBuff {
  int id = 0;
  std::string bufftype;
  std::string type;
  double power = 0;
  int time = 0;
  std::vector<AnimationEffect> animation_effects;

  // The sweep keeps a non-heal buff at exactly 0: it still runs its last turn.
  bool expired() const {
    return time < 0 || (time == 0 && (bufftype != std::string_view("buff") || type == std::string_view("heal")));
  }
};

// A side's running records, oldest first. Shared so that a tick chain's copy of the list ticks the records
// themselves.
using BuffList = std::vector<std::shared_ptr<RunningBuff>>;
