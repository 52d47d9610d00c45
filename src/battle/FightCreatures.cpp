/*
 * Builds the BattleSetup of a fight out of creature objects that are created once and reused. The
 * class looks up the creature that carries an enemy record and passes it to the free function of
 * the same name. Those functions first make the creatures take their stats and then copy the
 * numbers into the setup, so a stat changed afterwards has to be written to the setup as well. The
 * setup also keeps pointers to the creatures: they must outlive it, and a later fight with the
 * same creature rewrites their stats.
 */
#include "battle/FightCreatures.h"

#include "model/creatures/AfricaEnemyCreature.h"
#include "model/creatures/AsiaEnemyCreature.h"
#include "model/creatures/CatCreature.h"
#include "model/creatures/DogCreature.h"
#include "model/creatures/EuropeEnemyCreature.h"
#include "model/creatures/ModChallengeStats.h"
#include "model/creatures/NamericaEnemyCreature.h"
#include "model/creatures/OceanEnemyCreature.h"
#include "model/creatures/RatCreature.h"
#include "model/creatures/SamericaEnemyCreature.h"
#include "model/creatures/TurtleCreature.h"

#include <algorithm>
#include <stdexcept>

FightCreatures::FightCreatures(engine::Random& random) {
  playable_["dog"] = std::make_unique<DogCreature>(random);
  playable_["cat"] = std::make_unique<CatCreature>(random);
  playable_["rat"] = std::make_unique<RatCreature>(random);
  playable_["turtle"] = std::make_unique<TurtleCreature>(random);
  continents_["europe_enemies"] = std::make_unique<EuropeEnemyCreature>(random);
  continents_["africa_enemies"] = std::make_unique<AfricaEnemyCreature>(random);
  continents_["asia_enemies"] = std::make_unique<AsiaEnemyCreature>(random);
  continents_["samerica_enemies"] = std::make_unique<SamericaEnemyCreature>(random);
  continents_["ocean_enemies"] = std::make_unique<OceanEnemyCreature>(random);
  continents_["namerica_enemies"] = std::make_unique<NamericaEnemyCreature>(random);
}

PlayableCreature* FightCreatures::playable(const std::string& kind) {
  const auto it = playable_.find(kind);
  return it == playable_.end() ? nullptr : it->second.get();
}

ContinentEnemyCreature* FightCreatures::continent(const std::string& name) {
  const auto it = continents_.find(name);
  return it == continents_.end() ? nullptr : it->second.get();
}

// Turns the null of an unknown continent into an exception that names it, so the callers can bind
// a reference without a check of their own.
ContinentEnemyCreature& FightCreatures::carrierOf(const EnemyRecord& record) {
  ContinentEnemyCreature* enemy = continent(record.creature);
  if (!enemy)
    throw std::invalid_argument("no enemy creature " + record.creature);
  return *enemy;
}

BattleSetup FightCreatures::fightAgainst(PlayableCreature& player, const EnemyRecord& record) {
  // The leading :: is needed: inside the class the plain name finds this member and not the free
  // function.
  return ::fightAgainst(player, carrierOf(record), record);
}

BattleSetup FightCreatures::tutorialFight(PlayableCreature& player) {
  const EnemyRecord& tutorial = *roster.returnCreatureById("tutorial");
  return ::tutorialFight(player, carrierOf(tutorial), tutorial);
}

BattleSetup FightCreatures::modFightAgainst(PlayableCreature& base, const std::vector<int>& modSkills,
                                            std::int32_t life, const EnemyRecord& record) {
  return ::modFightAgainst(base, modSkills, life, carrierOf(record), record);
}

BattleSetup fightAgainst(PlayableCreature& player, ContinentEnemyCreature& enemy, const EnemyRecord& record) {
  // Both creatures must hold their stats before the copies below are taken from them.
  enemy.setupStats(record);
  player.calculateStats();
  BattleSetup setup;
  setup.playerCreature = &player;
  setup.player = fighterOf(player);
  setup.playerLife = player.life;
  setup.skillSlots = player.skillSlots;
  setup.enemy = {&enemy, enemy.crit, enemy.attack, enemy.defence, enemy.heal, enemy.evasion, enemy.life, enemy.level};
  setup.enemyRecord = record;
  return setup;
}

BattleSetup tutorialFight(PlayableCreature& player, ContinentEnemyCreature& enemy, const EnemyRecord& tutorial) {
  BattleSetup setup = fightAgainst(player, enemy, tutorial);
  // Cleared after fightAgainst, whose calculateStats call would otherwise come later than the
  // zero, and cleared twice because setup.player was already filled from the creature.
  player.crit = 0;
  setup.player.crit = 0;
  setup.tutorial = true;
  return setup;
}

BattleSetup pvpFightAgainst(PlayableCreature& player, PlayableCreature& opponent, bool friendly) {
  player.calculateStats();
  BattleSetup setup;
  setup.pvp = true;
  setup.friendly = friendly;
  setup.playerCreature = &player;
  setup.player = fighterOf(player);
  setup.playerLife = player.life;
  setup.skillSlots = player.skillSlots;
  // The opponent's stats are taken as they stand, without calculateStats, since they are the
  // peer's own numbers.
  setup.enemy = fighterOf(opponent);
  return setup;
}

BattleSetup modFightAgainst(PlayableCreature& base, const std::vector<int>& modSkills, std::int32_t life,
                            ContinentEnemyCreature& enemy, const EnemyRecord& record) {
  BattleSetup setup = fightAgainst(base, enemy, record);
  // Replaces the stats that fightAgainst has just calculated, so it has to follow that call; the
  // -1 leaves the level alone.
  base.setupStats(modChallengeStats(base, modSkills), -1);
  setup.challenge = "mod";
  setup.player = fighterOf(base);
  // The carried life is capped by the new maximum: 500 carried into a base life of 400 starts the
  // fight at 400.
  setup.playerLife = std::min(life, base.life);
  setup.skillSlots = 6;
  setup.modSkills = modSkills;
  return setup;
}
