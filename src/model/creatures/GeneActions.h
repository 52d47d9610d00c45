#pragma once

#include "model/GameVars.h"
#include "model/creatures/PlayableCreature.h"

#include <functional>
#include <string>

class Text;

// What a gene action came to: done (paid, changed and saved), or refused for too few gems or coins with nothing
// changed.
enum class GeneActionOutcome { Done, NoGems, NoMoney };

struct GeneActionResult {
  GeneActionOutcome outcome;
  // A lab tutorial step was taken (its tip goes away), also when the action was refused.
  bool tutorialStep = false;
};

// The lab's rules over the player's creature and purse: which genes are locked, affordable and worn, the
// can-mutate test behind the "new" badges, and the three actions (mutate, upgrade, look change). A done action
// pays, changes the gene and the look, gives the creature a new name and then saves exactly once; a refused one
// changes and saves nothing.
class GeneActions {
public:
  static constexpr int lookChangePrice = 100;
  static constexpr int maxUpgrade = 3;

  // The creature's new names take their words from `txt`.
  GeneActions(PlayableCreature& creature, GameVars& vars, const Text& txt, std::function<void()> save);

  // The creature level a gene waits for (6 for level 3, 10 for level 4), or 0 when no level holds it back.
  int levelRestriction(const Gene& gene) const;
  // The level gate first, then every prerequisite must be enabled.
  bool isLocked(const Gene& gene) const;
  bool isAffordable(const Gene& gene) const;
  bool wearsLook(const Gene& gene) const;
  bool allEnabled() const;
  // Once every gene is enabled, a non-special gene can be upgraded three times.
  bool upgradeOffered(const Gene& gene) const;
  // Some gene not yet enabled, of `specificType` or of any category when empty, is free, or unlocked and
  // affordable. Upgrades do not count.
  bool canMutate(const std::string& specificType = "") const;

  // Each acts on the gene of that id; an id the table lacks is an error.
  GeneActionResult mutate(const std::string& id);
  GeneActionResult upgrade(const std::string& id);
  GeneActionResult changeLook(const std::string& id);

private:
  Gene& geneById(const std::string& id);
  void pay(const Gene& gene);
  // The gene's look goes on, the creature is renamed and the record saved.
  void finish(const Gene& gene);

  PlayableCreature& creature_;
  GameVars& vars_;
  const Text& txt_;
  std::function<void()> save_;
};
