/*
 * Applies the lab's gene rules to one creature and the purse, both held by reference and changed
 * in place. The queries combine the creature's genes, level and worn look with the gem counts and
 * change nothing. The three actions share one path: find the gene, test the price, pay, then let
 * finish() dress, rename and save. Payment and gene flags come before finish(), so the saved
 * record already holds them.
 */
#include "model/creatures/GeneActions.h"

#include "model/creatures/LabTutorial.h"

#include <algorithm>
#include <stdexcept>

GeneActions::GeneActions(PlayableCreature& creature, GameVars& vars, const Text& txt, std::function<void()> save)
    : creature_(creature), vars_(vars), txt_(txt), save_(std::move(save)) {}

// A level 3 gene gives 6 on a level 5 creature and 0 on a level 6 one; gene levels other than 3
// and 4 give 0.
int GeneActions::levelRestriction(const Gene& gene) const {
  if (gene.level == 3 && creature_.level < 6)
    return 6;
  if (gene.level == 4 && creature_.level < 10)
    return 10;
  return 0;
}

bool GeneActions::isLocked(const Gene& gene) const {
  if (levelRestriction(gene) != 0)
    return true;
  // A prerequisite id the table lacks counts as unmet and keeps the gene locked; an empty list
  // locks nothing.
  return std::any_of(gene.gene.dependence.begin(), gene.gene.dependence.end(), [this](const std::string& id) {
    const Gene* required = creature_.returnSkillById(id);
    return !required || !required->enabled;
  });
}

bool GeneActions::isAffordable(const Gene& gene) const {
  // Gem kinds do not stand in for each other, and a count equal to the price is enough.
  for (std::size_t k = 0; k < gene.gene.cost.size(); ++k)
    if (gene.gene.cost[k] > vars_.gems[k])
      return false;
  return true;
}

bool GeneActions::wearsLook(const Gene& gene) const {
  return std::any_of(creature_.look.begin(), creature_.look.end(), [&gene](const LookPart& part) {
    return part.name == gene.look.name && part.frame == gene.look.frame;
  });
}

bool GeneActions::allEnabled() const {
  return std::all_of(creature_.skills.begin(), creature_.skills.end(), [](const Gene& gene) { return gene.enabled; });
}

bool GeneActions::upgradeOffered(const Gene& gene) const {
  // `upgrade` starts at 0, so the offer holds at 0, 1 and 2 and ends at 3.
  return gene.enabled && allEnabled() && gene.upgrade < maxUpgrade && gene.type != "special";
}

bool GeneActions::canMutate(const std::string& specificType) const {
  return std::any_of(creature_.skills.begin(), creature_.skills.end(), [&](const Gene& gene) {
    if (gene.enabled || (!specificType.empty() && gene.type != specificType))
      return false;
    // A `justAdded` gene skips both lock and price here, matching mutate(), which takes no gems
    // for it.
    return gene.justAdded || (!isLocked(gene) && isAffordable(gene));
  });
}

GeneActionResult GeneActions::mutate(const std::string& id) {
  const bool step = LabTutorial(vars_.tutorial).onMutate();
  Gene& gene = geneById(id);
  if (!gene.justAdded && !isAffordable(gene))
    return {GeneActionOutcome::NoGems, step};
  if (!gene.justAdded)
    pay(gene);
  gene.enabled = true;
  // Cleared after the two tests above, which read it to decide whether the gene is free.
  gene.justAdded = false;
  finish(gene);
  return {GeneActionOutcome::Done, step};
}

GeneActionResult GeneActions::upgrade(const std::string& id) {
  Gene& gene = geneById(id);
  if (!isAffordable(gene))
    return {GeneActionOutcome::NoGems};
  // An upgrade costs the same gems as the gene's mutation, whatever the upgrade count.
  pay(gene);
  ++gene.upgrade;
  finish(gene);
  return {GeneActionOutcome::Done};
}

GeneActionResult GeneActions::changeLook(const std::string& id) {
  Gene& gene = geneById(id);
  if (vars_.money < lookChangePrice)
    return {GeneActionOutcome::NoMoney};
  vars_.money -= lookChangePrice;
  finish(gene);
  return {GeneActionOutcome::Done};
}

Gene& GeneActions::geneById(const std::string& id) {
  Gene* gene = creature_.returnSkillById(id);
  if (!gene)
    throw std::invalid_argument("no gene " + id + " in the table of " + creature_.creatureId);
  return *gene;
}

// Call after isAffordable(), since nothing here stops a count from going below zero.
void GeneActions::pay(const Gene& gene) {
  for (std::size_t k = 0; k < gene.gene.cost.size(); ++k)
    vars_.gems[k] -= gene.gene.cost[k];
}

void GeneActions::finish(const Gene& gene) {
  creature_.changeLook(gene.look.name, gene.look.frame);
  creature_.generateName(txt_);
  save_();
}
