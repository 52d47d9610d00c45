#pragma once

#include "model/creatures/Creature.h"
#include "model/creatures/CreatureStats.h"
#include "model/creatures/Gene.h"
#include "model/creatures/LookPart.h"
#include "model/creatures/WorldCup.h"

#include <cstdint>
#include <string>
#include <vector>

class Text;

// The player's mutant of one animal kind: stats, level and experience, the ten-part look, the gene table, its
// own cup progress and a generated two-word name. The four kinds differ only in the data they pass here.
class PlayableCreature : public Creature {
public:
  // Recomputes the six stats from the base stats, the enabled genes (in table order) and the level.
  void calculateStats();
  // A new random name from the worn genes' words and the base head gene's in the text table `txt` (the active
  // one); stored and returned. Draws, in order: one per base head word (first list, then second), one per list
  // still empty, then the two picks.
  std::string generateName(const Text& txt);
  // A name from the genes at the given table positions (each once), worn or not; nothing is stored.
  std::string returnGenerateNameFromSkillsNoArray(const std::vector<int>& skA, const Text& txt) const;
  // Puts `frame` on the named part; the far limbs then copy the near ones.
  void changeLook(const std::string& name, int frame);
  // Adds experience and gains at most one level.
  void addExp(std::int32_t howMuch);
  // The battle's pool of gene skills: each enabled active gene, 1 + its upgrade times in a row.
  std::vector<Gene*> returnEnabledActiveSkills();
  Gene* returnSkillById(const std::string& id);
  // Copies the frames of at most ten parts by position; the far limbs then copy the near ones.
  void setupLook(const std::vector<LookPart>& looktmp);
  // Copies the stats of an enemy or opponent record; a level of -1 keeps the current level.
  void setupStats(const CreatureStats& stats, std::int32_t level);
  const std::string& getCreatureName() const { return creatureName; }

  std::string creatureId;
  std::string creatureName;
  std::int32_t life;
  std::int32_t skillSlots = 3;
  double crit;
  double attack;
  double defence;
  double heal;
  double evasion;
  std::int32_t level = 1;
  std::int32_t exp = 0;
  WorldCup worldCup;
  std::vector<LookPart> look;
  std::vector<Gene> skills;

protected:
  // `initial` holds the stat fields until the first calculation; `basicStats` is what calculations start from.
  PlayableCreature(engine::Random& random, std::string id, const CreatureStats& initial,
                   const CreatureStats& basicStats, const std::vector<GeneTableRow>& genes);

  // A creature without a name gets one, in the library source's active text table, on its first built library.
  void onLibraryLoaded(std::shared_ptr<zembra::Library> library) override;

private:
  std::string nameFrom(const std::vector<const Gene*>& genes, const Text& txt) const;
  void copyNearLimbs();

  engine::Random& random_;
  CreatureStats basicStats;
};
