#pragma once

#include "model/creatures/ModChallenge.h"
#include "model/creatures/ModGenePicks.h"
#include "scenes/Scene.h"

#include <any>
#include <array>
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
struct Gene;

namespace scenes {

// The mod challenge's lab: the one-off creature in the mutation station beside the stats monitor, its track of
// five fights with its buttons, and the genes window in which a new creature is built from eight genes dragged
// into the holder. Each visit loads the "windows" library and the base animal's library anew; the scene reloads
// itself after a creature is built or discarded.
class WindowsModScene : public Scene {
public:
  WindowsModScene();
  ~WindowsModScene() override;

  // The top bar's movie "main_menu_up"; the bar over it is the scene's `up`.
  std::shared_ptr<zembra::Movie> up_mc;
  bool genes_mc_visible = false;

  std::shared_ptr<zembra::Movie> lab_mc;
  std::shared_ptr<zembra::Movie> genes_mc;
  zembra::Movie* currentWindow = nullptr;
  std::string playerCreature = "dog";
  PlayableCreature* _player = nullptr;
  std::shared_ptr<zembra::Movie> _player_movie;
  std::string gene_currentSelected;
  double genes_mcbtn_submity = 0;
  zembra::Movie* firstOneMc = nullptr;

  // "lab" or "genes" becomes the shown window, with the top bar over it.
  void showWindow(const std::string& what, bool setVisiblityToFalse = false);
  void setupCreature();
  // Monitor, genes window and the station; first the interstitial when the shell asks for one, after which the
  // ads front calls it again.
  void continueSetupCreature() override;
  void setupCreatureAndGoToGenes();

  // The end of the station: the creature alive or dead, its track, its stats.
  void mutationComplete();
  void animateNewFive();
  void selectGene(const std::string& what = "", bool stopAnimations = false);
  const ModGenePicks& picks() const { return picks_; }

  void dispose() override;
  bool isGenesOpen() const override { return genes_mc_visible; }

private:
  void init();
  void loadWindows();
  void setupWindows(std::shared_ptr<zembra::Library> library);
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
  void showStoredState(zembra::Movie& icon);
  void animateGene(zembra::Movie& icon);
  void animateDrag(zembra::Movie& icon);
  void onGeneTouched(zembra::Movie& icon, engine::Event& event);
  void dropGene(zembra::Movie& icon, engine::Point release);
  void chooseCategory(const std::string& type);
  void setupGeneInBottle(const Gene& skill);
  void onSkillIconButtonTriggered(engine::Event& event);
  void onSubmit();
  engine::DisplayObjectContainer& categoryContainer(const std::string& category) const;
  zembra::Movie* poolIcon(int index) const;
  zembra::Movie& holderSlot(int slot) const;

  void showTutorialTip(const std::string& txt, double x, double y, const std::string& arrowPosition);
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
  ModGenePicks picks_;
  // The drag demonstration's delayed calls, which a selection drops.
  std::vector<std::uint32_t> dragCalls_;
};

} // namespace scenes
