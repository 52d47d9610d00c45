#pragma once

#include "battle/Fighter.h"
#include "battle/RunningBuff.h"

#include <functional>
#include <string>

// The stats tip of one side: its level (or its running repulse) and its five stats with what its running buffs
// add. Debuffs do not show. Percentages are floored from 64-bit reals, so a defence of 0.9 shows 9%.
struct StatsTip {
  std::string title;
  std::string body;
};

// `text` gives the active language's text of a key; `noLevel` leaves the title empty (the mod player's).
StatsTip statsTip(const Fighter& side, const BuffList& buffs, bool noLevel,
                  const std::function<std::string(const std::string&)>& text);
