#pragma once

#include "model/creatures/GeneActions.h"
#include "model/creatures/LabTutorial.h"
#include "scenes/Scene.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zembra {
class Future;
class Library;
class Movie;
} // namespace zembra
class MovieCreator;
class MutationStation;
class PlayableCreature;
class StatsMonitor;

namespace scenes {

// What a gene icon of the tree keeps: its rest position (moved by a selection's push-aside), its grid position,
// its row in the gene table, its category and its shown state.
struct GeneIconRecord {
  double x = 0;
  double y = 0;
  double _x = 0;
  double _y = 0;
  int i = 0;
  std::string whatType;
  std::string currentState = "idle";
  bool star = false;
  bool nomoney = false;
};

// The lab of the player's creature: the creature in the mutation station beside the stats monitor and the
// buttons BACK, SHOP, GENES, PLAY and SELECT YOUR ANIMAL; the genes window and the creature select replace the
// lab window when opened. Each visit loads the "windows" library and the creature's library anew.
class WindowsScene : public Scene {
public:
  WindowsScene();
  ~WindowsScene() override;

  // The top bar's movie "main_menu_up"; the bar over it is the scene's `up`.
  std::shared_ptr<zembra::Movie> up_mc;
  bool genes_mc_visible = false;
  bool charSelect_mc_visible = false;

  std::shared_ptr<zembra::Movie> lab_mc;
  std::shared_ptr<zembra::Movie> genes_mc;
  std::shared_ptr<zembra::Movie> charSelect_mc;
  zembra::Movie* currentWindow = nullptr;
  std::string playerCreature = "dog";
  PlayableCreature* _player = nullptr;
  std::shared_ptr<zembra::Movie> _player_movie;
  std::string gene_currentSelected;
  double genes_mcbtn_submity = 0;

  // "lab", "genes" or "charSelect" becomes the shown window, with the top bar over it.
  void showWindow(const std::string& what, bool setVisiblityToFalse = false);
  void setupCreature();
  // Monitor, genes window, look, tips; first the interstitial when the shell asks for one, after which the ads
  // front calls it again.
  void continueSetupCreature() override;

  // The gene tree.
  void updateGenes();
  void selectGene(const std::string& what = "", bool stopAnimations = false);
  void checkNewButton();
  bool checkIfWeCanUpgrade(const std::string& specificType = "") const;

  // The station's animation, and its end: the creature redrawn, its stats recalculated and shown.
  void mutateCreature();
  void mutationComplete();

  // The creature select's coin unlock of "rat" or "turtle".
  void purchaseCharComplete(const std::string& who);

  void dispose() override;
  bool isGenesOpen() const override { return genes_mc_visible; }
  bool isCharSelectOpen() const override { return charSelect_mc_visible; }

private:
  void init();
  void loadWindows();
  void setupWindows(std::shared_ptr<zembra::Library> library);
  void setupLab();
  void labShow();
  void setupMonitor();
  LabProgress progress() const;
  // The lab window's tips of that moment, each after its delay.
  void showLabTips(LabTipMoment moment);
  // A tutorial tip titled "tut_text" with the text `txt`, after `delay` seconds of the animation clock.
  void showTutorialTip(const std::string& txt, double x, double y, const std::string& arrowPosition, double delay = 0);
  // The tip shown goes, and so do those still waiting: each belongs to a step the player has left.
  void hideTutorialTip();

  void setupGenes();
  void genesShow();
  void addGeneIcon(const Gene& gene, int index, engine::DisplayObjectContainer& container);
  void setGeneState(zembra::Movie& icon, const Gene& gene);
  void showStoredState(zembra::Movie& icon);
  void animateGene(zembra::Movie& icon);
  void animateQuad(zembra::Movie& icon);
  void chooseCategory(const std::string& category);
  void setupGeneInBottle(const Gene& skill);
  void onSkillIconButtonTriggered(engine::Event& event);
  void slideIn(zembra::Movie& button);
  void geneActionDone();
  engine::DisplayObjectContainer& categoryContainer(const std::string& category) const;
  zembra::Movie* geneIcon(const std::string& id) const;
  GeneActions actions() const;

  void setupCharSelect();
  void charSelectShow();
  void showSelect(zembra::Movie& control, bool selected);
  void chooseCreature(const std::string& who);
  void buyForCoins(const std::string& who);
  // The tooltip over a creature's slot: its name, its info and its free genes.
  void onCharInfoButtonTriggered(const std::string& who);

  // The shell disposes the scene, so it is closed after the touch that asked for it.
  void closeLater(const std::string& showWhatScene);

  std::unique_ptr<MovieCreator> _movieCreator;
  std::unique_ptr<MovieCreator> _playerMovieCreator;
  std::shared_ptr<engine::DisplayObject> bgImg;
  std::shared_ptr<zembra::Library> library_;
  std::shared_ptr<zembra::Future> future_;
  std::unique_ptr<MutationStation> station_;
  std::unique_ptr<StatsMonitor> monitor_;
  std::shared_ptr<engine::Sprite> geneInfo_;
  std::string category_ = "attack";
  // The delayed calls of the tips still waiting.
  std::vector<std::uint32_t> pendingTips_;
};

} // namespace scenes
