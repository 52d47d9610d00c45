#pragma once

#include <string>
#include <vector>

// One fight of a cup; its id is also the id of the fight's enemy record.
struct CupFight {
  std::string id;
  bool completed = false;
};

// One cup of a continent, with its five fights in order.
struct CupLevel {
  std::string id;
  bool locked = true;
  bool completed = false;
  bool started = false;
  std::vector<CupFight> enemies;
};

// One continent with its four cups in order.
struct CupTournament {
  std::string id;
  std::vector<CupLevel> levels;
};

// A playable creature's own cup progress: six continents of four cups of five fights, created in the
// starting state, where only "europe1" is open. The save record restores the flags by position.
class WorldCup {
public:
  WorldCup();

  std::vector<CupTournament> tournament;
};
