#pragma once

#include "model/GameVars.h"

#include <string>
#include <vector>

// The moments at which the lab window shows its tutorial tips.
enum class LabTipMoment { Entry, GenesPressed, StationDone };

// What the lab's tips read besides the tutorial flags.
struct LabProgress {
  // The first cups of Africa and of Asia are unlocked.
  bool africaOpen = false;
  bool asiaOpen = false;
  bool allGenesEnabled = false;
};

// A tutorial tip of the lab window, titled with "tut_text": its text key (and a second one whose text follows
// directly), its delay on the animation clock, and its anchor: the point (x, y) of the design area, or that
// offset from a button of the lab window when `button` is given.
struct LabTip {
  LabTipMoment moment;
  bool (*due)(const TutorialFlags&, const LabProgress&);
  double delay;
  const char* text;
  const char* moreText;
  const char* button;
  double x;
  double y;
  const char* arrow;
  // Set true as soon as the tip is due; null for none.
  bool TutorialFlags::*flag;
};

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
  // The tips due at a moment, in the order they are asked for, so that the last one shown stays; the flags they
  // set are set now.
  std::vector<const LabTip*> tipsAt(LabTipMoment moment, const LabProgress& progress);
  // The shop button once Africa is open: true the first time, which opens the shop on the stimpack.
  bool onShop(const LabProgress& progress);
  // PLAY ends the first lab visit and starts the map's tutorial.
  void onPlay();
  // A creature chosen in the creature select: the intro counts as seen and the lab and map chain is over.
  void onCreatureChosen();

private:
  TutorialFlags& flags_;
};
