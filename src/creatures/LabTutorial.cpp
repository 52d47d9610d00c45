/*
 * Answers which genes and tabs the lab leaves usable and moves the tutorial flags on as the player
 * acts. The two queries read the flags that the handlers write: selecting a gene takes lab_new
 * from 0 to 2, choosing support or special takes lab_mutate from 0 or 1 to 2, and selecting a gene
 * then makes it 3. Handlers test the current value first, so an event out of turn leaves the flag
 * as it is.
 */
#include "creatures/LabTutorial.h"

#include <initializer_list>

namespace {

bool isAnyOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (value == v)
      return true;
  return false;
}

bool isSupportOrSpecial(const std::string& category) {
  return category == "support" || category == "special";
}

} // namespace

bool LabTutorial::geneTapAllowed(const std::string& id) const {
  // Tested before lab_mutate, so "head2" wins if both flags limit the choice.
  if (isAnyOf(flags_.lab_new, {0, 2}))
    return id == "head2";
  if (isAnyOf(flags_.lab_mutate, {0, 2, 3}))
    return id == "onhead3";
  return true;
}

bool LabTutorial::tabAllowed(const std::string& category) const {
  if (isAnyOf(flags_.lab_new, {0, 2}))
    return false;
  if (isAnyOf(flags_.lab_mutate, {2, 3}))
    return false;
  return !(flags_.lab_mutate == 0 && !isSupportOrSpecial(category));
}

bool LabTutorial::onTabChosen(const std::string& category) {
  if (!isSupportOrSpecial(category) || !isAnyOf(flags_.lab_mutate, {0, 1}))
    return false;
  flags_.lab_mutate = 2;
  return true;
}

bool LabTutorial::onGeneSelected() {
  bool changed = false;
  if (flags_.lab_new == 0) {
    flags_.lab_new = 2;
    changed = true;
  }
  if (flags_.lab_mutate == 2) {
    flags_.lab_mutate = 3;
    changed = true;
  }
  return changed;
}

bool LabTutorial::onMutate() {
  bool changed = false;
  if (isAnyOf(flags_.lab_new, {1, 2})) {
    flags_.lab_new = 3;
    changed = true;
  }
  if (isAnyOf(flags_.lab_mutate, {1, 3})) {
    flags_.lab_mutate = -1;
    changed = true;
  }
  return changed;
}

void LabTutorial::onGenesBack() {
  if (flags_.lab_new >= 0)
    flags_.lab_new = 1;
  if (flags_.lab_mutate >= 0)
    flags_.lab_mutate = 1;
}

void LabTutorial::onPlay() {
  // Once lab_new is -1, a later PLAY leaves map_1 at the value it has reached.
  if (flags_.lab_new > -1) {
    flags_.lab_new = -1;
    flags_.map_1 = 0;
  }
}

void LabTutorial::onCreatureChosen() {
  flags_.comix = true;
  flags_.firstBattle = true;
  flags_.lab_new = -1;
  flags_.map_1 = -1;
  flags_.lab_mutate = -1;
  flags_.map_2 = -1;
}
