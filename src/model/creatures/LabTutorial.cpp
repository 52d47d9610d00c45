/*
 * Drives the two lab tutorials as step numbers kept in the shared TutorialFlags. The predicates
 * decide when a row of the tip table is due, tipsAt() collects those rows, the on... methods move
 * the numbers, and the ...Allowed methods read them to limit taps. `lab_new` runs 0, 2, 3 and ends
 * at -1 on PLAY; `lab_mutate` runs 0, 2, 3 and ends at -1 on a mutation. The value 1 marks a
 * tutorial sent back from the genes window.
 */
#include "model/creatures/LabTutorial.h"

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

// Includes 1 so that the entry tip comes again after the back button; firstVisitStarts() takes 0
// alone, so the tip inside the genes window does not.
bool firstVisit(const TutorialFlags& flags, const LabProgress&) {
  return isAnyOf(flags.lab_new, {0, 1});
}

bool secondVisit(const TutorialFlags& flags, const LabProgress&) {
  return isAnyOf(flags.lab_mutate, {0, 1});
}

// Shared by the entry tip and onShop(). The tip's row has no flag, so it returns at each entry
// until onShop() sets `stimpack`.
bool stimpackDue(const TutorialFlags& flags, const LabProgress& progress) {
  return progress.africaOpen && !flags.stimpack;
}

bool firstVisitStarts(const TutorialFlags& flags, const LabProgress&) {
  return flags.lab_new == 0;
}

bool secondVisitStarts(const TutorialFlags& flags, const LabProgress&) {
  return flags.lab_mutate == 0;
}

bool changeLookDue(const TutorialFlags& flags, const LabProgress& progress) {
  return progress.asiaOpen && !flags.changelook;
}

// Its table row names the `upgrade` flag, which tipsAt() sets, so this tip comes due once.
bool upgradeDue(const TutorialFlags& flags, const LabProgress& progress) {
  return progress.allGenesEnabled && !flags.upgrade;
}

bool firstGeneMutated(const TutorialFlags& flags, const LabProgress&) {
  return flags.lab_new == 3;
}

using enum LabTipMoment;

// clang-format off
const LabTip kLabTips[] = {
    {Entry,        firstVisit,        1,   "tut_textLab",            "tut_clickGenes", "btn_genes", -160, -110, "bottom-right", nullptr},
    {Entry,        secondVisit,       1,   "tut_clickGenes",         nullptr,          "btn_genes", -160, -110, "bottom-right", nullptr},
    {Entry,        stimpackDue,       0.5, "tut_stimpack_clickShop", nullptr,          "btn_shop",  160,  -110, "bottom-left",  nullptr},
    {GenesPressed, firstVisitStarts,  0,   "tut_clickNew",           nullptr,          nullptr,     345,  300,  "top-left",     nullptr},
    {GenesPressed, secondVisitStarts, 0.5, "tut_clickSupport",       nullptr,          nullptr,     225,  205,  "top-right",    nullptr},
    {GenesPressed, changeLookDue,     0.5, "tut_changeLook",         nullptr,          nullptr,     345,  300,  "top-left",     &TutorialFlags::changelook},
    {GenesPressed, upgradeDue,        0.5, "tut_upgradeGene",        nullptr,          nullptr,     345,  300,  "top-left",     &TutorialFlags::upgrade},
    {StationDone,  firstGeneMutated,  0,   "tut_clickPlay",          nullptr,          nullptr,     600,  340,  "bottom-right", nullptr},
};
// clang-format on

} // namespace

std::vector<const LabTip*> LabTutorial::tipsAt(LabTipMoment moment, const LabProgress& progress) {
  std::vector<const LabTip*> due;
  for (const LabTip& tip : kLabTips) {
    if (tip.moment != moment || !tip.due(flags_, progress))
      continue;
    if (tip.flag)
      flags_.*tip.flag = true;
    // The pointers lead into the static table and stay valid after the call.
    due.push_back(&tip);
  }
  return due;
}

bool LabTutorial::onShop(const LabProgress& progress) {
  if (!stimpackDue(flags_, progress))
    return false;
  flags_.stimpack = true;
  return true;
}

// `lab_new` is tested first, so with both tutorials at 0 the answer is "head2". The value 1 is in
// neither list: after the back button the choice is free.
bool LabTutorial::geneTapAllowed(const std::string& id) const {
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
  // At `lab_mutate` 0 the support and special tabs stay open; with any other value that gets here,
  // every tab does.
  return !(flags_.lab_mutate == 0 && !isSupportOrSpecial(category));
}

bool LabTutorial::onTabChosen(const std::string& category) {
  if (!isSupportOrSpecial(category) || !isAnyOf(flags_.lab_mutate, {0, 1}))
    return false;
  flags_.lab_mutate = 2;
  return true;
}

// The two tutorials are tested separately, so one tap can move both. A tutorial at 1 stays there,
// which is why onMutate() accepts 1 as well as the step set here.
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
    // The second tutorial ends with the mutation, while the first waits at 3 for onPlay().
    flags_.lab_mutate = -1;
    changed = true;
  }
  return changed;
}

// Negative values stay, so an ended tutorial does not restart; every other value, 0 and 3
// included, becomes 1.
void LabTutorial::onGenesBack() {
  if (flags_.lab_new >= 0)
    flags_.lab_new = 1;
  if (flags_.lab_mutate >= 0)
    flags_.lab_mutate = 1;
}

void LabTutorial::onPlay() {
  // Without this test a later PLAY would set `map_1` back to 0 and start the map's tutorial again.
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
