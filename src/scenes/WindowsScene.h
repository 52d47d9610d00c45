#pragma once

#include "model/creatures/GeneActions.h"
#include "model/creatures/LabTutorial.h"
#include "scenes/Laboratory.h"

#include <memory>
#include <string>

namespace scenes {

// The lab of the player's creature: the creature in the mutation station beside the stats monitor and the
// buttons BACK, SHOP, GENES, PLAY and SELECT YOUR ANIMAL; the genes window and the creature select replace the
// lab window when opened. Each visit loads the "windows" library and the creature's library anew.
class WindowsScene : public Laboratory {
public:
  WindowsScene();
  ~WindowsScene() override;

  bool charSelect_mc_visible = false;
  std::shared_ptr<zembra::Movie> charSelect_mc;

  void setupCreature();
  // Monitor, genes window, look, tips; first the interstitial when the shell asks for one, after which the ads
  // front calls it again.
  void continueSetupCreature() override;

  // The gene tree.
  void updateGenes();
  void selectGene(const std::string& what = "", bool stopAnimations = false);
  void checkNewButton();
  bool checkIfWeCanUpgrade(const std::string& specificType = "") const;

  // The end of the station's animation: the creature redrawn, its stats recalculated and shown.
  void mutationComplete() override;

  // The creature select's coin unlock of "rat" or "turtle".
  void purchaseCharComplete(const std::string& who);

  bool isCharSelectOpen() const override { return charSelect_mc_visible; }

private:
  void init() override;
  void setupWindows(std::shared_ptr<zembra::Library> library) override;
  zembra::Movie& openWindow(const std::string& what) override;
  void closeWindow(zembra::Movie& window) override;
  void windowShow(const std::string& what) override;
  void disposeOwn() override;
  void setupLab();
  void labShow();
  void setupMonitor();
  LabProgress progress() const;
  // The lab window's tips of that moment, each after its delay.
  void showLabTips(LabTipMoment moment);

  void setupGenes();
  void genesShow();
  void addGeneIcon(const Gene& gene, int index, engine::DisplayObjectContainer& container);
  void setGeneState(zembra::Movie& icon, const Gene& gene);
  void animateQuad(zembra::Movie& icon) override;
  void chooseCategory(const std::string& category) override;
  void setupGeneInBottle(const Gene& skill) override;
  void geneActionDone();
  GeneActions actions() const;

  void setupCharSelect();
  void charSelectShow();
  void showSelect(zembra::Movie& control, bool selected);
  void chooseCreature(const std::string& who);
  void buyForCoins(const std::string& who);
  // The tooltip over a creature's slot: its name, its info and its free genes.
  void onCharInfoButtonTriggered(const std::string& who);

  std::string category_ = "attack";
};

} // namespace scenes
