#pragma once

#include "model/creatures/ModChallenge.h"
#include "model/creatures/ModGenePicks.h"
#include "scenes/Laboratory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scenes {

// The mod challenge's lab: the one-off creature in the mutation station beside the stats monitor, its track of
// five fights with its buttons, and the genes window in which a new creature is built from eight genes dragged
// into the holder. Each visit loads the "windows" library and the base animal's library anew; the scene reloads
// itself after a creature is built or discarded.
class WindowsModScene : public Laboratory {
public:
  WindowsModScene();
  ~WindowsModScene() override;

  zembra::Movie* firstOneMc = nullptr;

  void setupCreature();
  // Monitor, genes window and the station; first the interstitial when the shell asks for one, after which the
  // ads front calls it again.
  void continueSetupCreature() override;
  void setupCreatureAndGoToGenes();

  // The end of the station: the creature alive or dead, its track, its stats.
  void mutationComplete() override;
  void animateNewFive();
  void selectGene(const std::string& what = "", bool stopAnimations = false);
  const ModGenePicks& picks() const { return picks_; }

private:
  void setupWindows(std::shared_ptr<zembra::Library> library) override;
  void windowShow(const std::string& what) override;
  void disposeOwn() override;
  ModChallenge challenge() const;
  ModChallengeState& record() const;

  void setupLab();
  void labShowBeforeCreate();
  void setupMonitor();
  void updateMonitor();
  void showSlots();
  void writeTrackTexts();
  void onHeal();
  void onCreate();
  void onPlay();

  void setupGenes();
  void genesShow();
  void addPoolIcon(int index, int cell, engine::DisplayObjectContainer& container);
  void animateDrag(zembra::Movie& icon);
  void onGeneTouched(zembra::Movie& icon, engine::Event& event);
  void dropGene(zembra::Movie& icon, engine::Point release);
  void chooseCategory(const std::string& type) override;
  void setupGeneInBottle(const Gene& skill) override;
  void onSubmit();
  zembra::Movie* poolIcon(int index) const;
  zembra::Movie& holderSlot(int slot) const;

  ModGenePicks picks_;
  // The drag demonstration's delayed calls, which a selection drops.
  std::vector<std::uint32_t> dragCalls_;
};

} // namespace scenes
