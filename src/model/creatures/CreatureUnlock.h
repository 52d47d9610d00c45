#pragma once

#include "model/GameVars.h"

#include <string>

// The coin unlock of the two creatures that start locked: the rat for 20000 coins and the turtle for 12000. The
// dog and the cat are always available, whatever a save says.
class CreatureUnlock {
public:
  // 0 for a creature that is never locked.
  static int price(const std::string& who);
  // Read from the creature registry's row.
  static bool available(const std::string& who);
  static bool canBuy(const GameVars& vars, const std::string& who);
  static void pay(GameVars& vars, const std::string& who);
  // The registry's row becomes available.
  static void unlock(const std::string& who);
};
