#pragma once

#include "engine/anim/Juggler.h"
#include "engine/display/Geometry.h"
#include "scenes/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObjectContainer;
class Event;
class Sprite;
} // namespace engine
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

struct GeneCategory;

// What a gene icon of the genes windows keeps: its rest position (moved by a selection's push-aside), its grid
// position, its row in the gene table, its category and its shown state.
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

GeneIconRecord& recordOf(zembra::Movie& icon);

// What both labs share: the "windows" library loaded anew each visit with its top bar and its lab and genes
// windows, one window shown at a time; the creature standing in the mutation station beside the stats monitor;
// and in the genes window the gene icons with their wobble, their selection and the info panel.
class Laboratory : public Scene {
public:
  ~Laboratory() override;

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

  // "lab", "genes" or a window of the scene's own becomes the shown window, with the top bar over it.
  void showWindow(const std::string& what, bool setVisiblityToFalse = false);
  // The station's animation, then the scene's `mutationComplete`.
  void mutateCreature();
  virtual void mutationComplete() = 0;

  void dispose() override;
  bool isGenesOpen() const override { return genes_mc_visible; }

protected:
  // The genes windows' grid: a gene's cell (i, j) is centred at (gridX + gridStep i, gridY + gridStep j).
  static constexpr double gridX = 170;
  static constexpr double gridY = 150;
  static constexpr double gridStep = 40;
  // The info panel's large icon.
  static constexpr double panelIconScale = 1.6;

  // The scene's background texture and its lab and genes windows in the "windows" library. The scene builds
  // itself once placed, since the tree adopts children only into an object a shared_ptr owns.
  Laboratory(std::string background, std::string labWindow, std::string genesWindow);

  // Shows the loading overlay and the background, and loads the windows.
  virtual void init();
  virtual void setupWindows(std::shared_ptr<zembra::Library> library) = 0;
  // The movie creator, the top bar, the lab and genes windows and the station.
  void createWindows(std::shared_ptr<zembra::Library> library);
  // `_player` and a movie creator over its library; throws when the registry has no such playable creature.
  void takePlayer();
  // The creature's "char_mc" stands in the station, under its lid.
  void placePlayer();
  // Asks for the interstitial the shell wants after a load; the ads front then calls `continueSetupCreature`
  // again. True when it asked.
  bool interstitialFirst();
  // The scene is playing: the loading overlay goes and the menu music plays.
  void setupDone();

  // The window `what` names, marked shown (its flag, the banner); the scene's own windows in its override.
  virtual zembra::Movie& openWindow(const std::string& what);
  // The window hidden and its flag cleared.
  virtual void closeWindow(zembra::Movie& window);
  // The named window's show step, once it is visible.
  virtual void windowShow(const std::string& what) = 0;
  // What the scene holds of its own is freed, after its clock has stopped.
  virtual void disposeOwn() {}

  // A tutorial tip titled "tut_text" with the text `txt`, after `delay` seconds of the animation clock.
  void showTutorialTip(const std::string& txt, double x, double y, const std::string& arrowPosition, double delay = 0);
  // The tip shown goes, and so do those still waiting: each belongs to a step the player has left.
  void hideTutorialTip();
  // The shell disposes the scene, so it is closed after the touch that asked for it.
  void closeLater(const std::string& showWhatScene);

  // The genes window.
  engine::DisplayObjectContainer& categoryContainer(const std::string& category) const;
  zembra::Movie* geneIcon(const std::string& id) const;
  // A category's container of icons, added to the window.
  engine::Sprite& addPool(const GeneCategory& category, bool shown);
  // The tabs, with `shown` pressed and its tint on the backdrop; each calls `chooseCategory`.
  void setupTabs(const GeneCategory& shown);
  virtual void chooseCategory(const std::string& type) = 0;
  // The hidden info panel "geneInfo" in the bottle: the large icon, the name, the description and the skill icon
  // at height `skillIconY`, whose tooltip shows at `tip` while a finger is down on it.
  void addGeneInfo(double skillIconY, engine::Point tip);
  // The panel's icon, upgrade marks, name, skill icon and description for the gene.
  void fillGeneInfo(const Gene& skill, const std::string& description);
  // The panel comes in from the right at alpha 0.2 and the first scale, to its place at `scale`.
  void showGeneInfo(double fromScaleX, double fromScaleY, double scale);
  virtual void setupGeneInBottle(const Gene& skill) = 0;
  // The skill's tooltip shows at `tip` while a finger is down on its icon.
  void onSkillIconButtonTriggered(engine::Event& event, engine::Point tip);
  // The icon shows its stored state.
  void showStoredState(zembra::Movie& icon);
  // The endless wobble around the icon's rest position.
  void animateGene(zembra::Movie& icon);
  // Re-aims the lines from this icon to each gene it requires, on every move; the mod pool draws none.
  virtual void animateQuad(zembra::Movie&) {}
  // Nothing selected: every icon back at its grid position and in its stored state, wobbling unless
  // `stopAnimations`; the panel folds with `fold`. With `what` named the panel is refilled for it once folded,
  // its icon grows and its neighbours move aside: every icon of its container glides to its rest when
  // `everyIconGlides`, else only those pushed. Answers the selected icon, or null.
  zembra::Movie* selectIcon(const std::string& what, bool stopAnimations, const engine::TweenProps& fold,
                            bool everyIconGlides);
  // The button rises from below the screen to the submit button's height.
  void slideIn(zembra::Movie& button);

  std::unique_ptr<MovieCreator> _movieCreator;
  std::unique_ptr<MovieCreator> _playerMovieCreator;
  std::shared_ptr<engine::DisplayObject> bgImg;
  std::shared_ptr<zembra::Library> library_;
  std::shared_ptr<zembra::Future> future_;
  std::unique_ptr<MutationStation> station_;
  std::unique_ptr<StatsMonitor> monitor_;
  std::shared_ptr<engine::Sprite> geneInfo_;

private:
  void loadWindows();

  std::string background_;
  std::string labWindow_;
  std::string genesWindow_;
  // The delayed calls of the tips still waiting.
  std::vector<std::uint32_t> pendingTips_;
};

} // namespace scenes
