#pragma once

#include "game/GameVars.h"

#include <string>

// The steps of the two lab tutorials (`lab_new` the first visit, `lab_mutate` the second; -1 inactive or done)
// and of the first map visit that the lab starts. Each step returns whether it changed a flag; the flags reach
// storage with the next full save.
class LabTutorial {
public:
  explicit LabTutorial(TutorialFlags& flags) : flags_(flags) {}

  // While a tutorial limits the choice, only its one gene answers a tap.
  bool geneTapAllowed(const std::string& id) const;
  // The category tabs ("attack", "defence", "support", "special") a tutorial step leaves usable.
  bool tabAllowed(const std::string& category) const;
  // Support or special chosen during the second tutorial's first steps: "tut_clickGene" follows.
  bool onTabChosen(const std::string& category);
  // A gene selected: "tut_clickMutate" follows.
  bool onGeneSelected();
  // The mutate button, before its price is tested.
  bool onMutate();
  // The genes window's back button sends both tutorials one step back.
  void onGenesBack();
  // PLAY ends the first lab visit and starts the map's tutorial.
  void onPlay();
  // A creature chosen in the creature select: the intro counts as seen and the lab and map chain is over.
  void onCreatureChosen();

private:
  TutorialFlags& flags_;
};
