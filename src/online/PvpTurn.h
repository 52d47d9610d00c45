#pragma once

#include "model/creatures/ActionType.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// One PvP move on the room's move channel: the action the mover played with the draws it resolved its hits
// with, or a flag that it lost ("win" for the receiver), was stunned, or let its clock run out.
struct PvpTurn {
  enum class Kind { Action, Win, Stun, TimeUp };

  Kind kind = Kind::TimeUp;
  // Kind::Action only: the record as the mover's creature holds it, randoms included.
  ActionType action;

  static PvpTurn played(ActionType action);
  static PvpTurn win();
  static PvpTurn stun();
  static PvpTurn timeUp();

  nlohmann::json message() const;

  // A received move. The flags are read in the order win, timeUp, stun; an object with none of them is an
  // action, taken only when it is a row of our action table (a drawn power within its row's range), with at
  // most six finite draws in [0, 1) a list that cover its hits. Anything else, unparsable text included, is
  // nothing; the match handles it as the mover's time-up, so the turn still passes.
  static std::optional<PvpTurn> read(std::string_view text);
};
