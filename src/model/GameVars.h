#pragma once

#include "model/creatures/LookPart.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Tutorial progress, in the order the save record keeps it.
struct TutorialFlags {
  bool comix = false;
  bool firstBattle = false;
  int lab_new = 0;
  int map_1 = -1;
  int lab_mutate = -1;
  int map_2 = -1;
  bool firstShop = false;
  bool slot = false;
  int refresh = 0;
  int lowHealth = 0;
  bool stimpack = false;
  bool changelook = false;
  bool lowEnergy = false;
  bool upgrade = false;
  bool pvp = false;
  bool rate = false;
  bool challenges = false;
  bool newrat = false;
  bool newturtle = false;
  bool modchallenge = false;

  bool operator==(const TutorialFlags&) const = default;
};

// The PvP name and statistics; "default" as nickname means the creature's generated name.
struct MultiplayerStats {
  std::string nickname = "default";
  int wins = 0;
  int loses = 0;
  int points = 0;
  int rank = 50;
  int streak = 0;
  int cups = 0;

  bool operator==(const MultiplayerStats&) const = default;
};

// The rank ladder of the map's challenge mode.
struct RankupState {
  int rank = 1;
  int stars = 0;
  std::string position = "africa";
  std::string enemyLookId = "africa2-3";
  double randomNumber = 0.123;

  bool operator==(const RankupState&) const = default;
};

// The mod challenge's one-off creature and its track of five fights (-1 locked, 0 next, 1 lost, 2 won).
struct ModChallengeState {
  int wins = 0;
  std::array<int, 5> winArr = {0, -1, -1, -1, -1};
  int life = 0;
  int maxlife = 0;
  std::string baseCreature;
  std::optional<std::vector<LookPart>> look;
  std::optional<std::vector<int>> skills;
  std::string name;
  bool dead = false;
  int canrise = 0;
  int maxwins = 0;

  bool operator==(const ModChallengeState&) const = default;
};

struct Challenges {
  RankupState rankup;
  // Absent in records older than the mod challenge.
  std::optional<ModChallengeState> mod = ModChallengeState{};

  bool operator==(const Challenges&) const = default;
};

// The settings and progress record, with the defaults of a new game.
struct GameVars {
  std::string language = "eng";
  bool showPrefight = true;
  // 3 all particles, 2 bursts only, 1 none.
  int quality = 3;
  bool sound = true;
  bool music = true;
  int energy = 100;
  int energyMax = 100;
  // The energy clock's stamp, in milliseconds since the epoch.
  double lastLocalTime = 0;
  int money = 0;
  std::array<int, 4> gems = {0, 0, 0, 0};
  TutorialFlags tutorial;
  MultiplayerStats multiplayer;
  std::string currentMode = "worldcup";
  double lastBonusDayTime = 0;
  int bonusChain = 0;
  Challenges challenges;

  bool operator==(const GameVars&) const = default;
};
