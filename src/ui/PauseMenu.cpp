/*
 * Keeps one settings menu that is built a single time and afterwards only attached, refreshed and
 * detached. showPause redraws the controls from the game variables and picks the exit from the
 * name of the scene shown, so nothing on the panel is a second copy of a setting. The touch
 * handlers write straight into the game variables and then redraw only their own control. Both
 * exits close the menu before they ask the game to change the scene.
 */
#include "ui/PauseMenu.h"

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "game/MainMenu.h"
#include "particles/ParticleManager.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

using namespace panelkit;

namespace {
constexpr const char* kBattle = "scenes::BattleScene";
}

// The handlers capture this, so the menu must stay at one address for as long as its controls can
// be touched.
PauseMenu::PauseMenu(MovieCreator& movies) {
  panel = modalPanel(movies, "pause_mc", 190, 70, art_);
  panel->setVisible(false);
  pressButton(movieChild(*art_, "continue_bt"), [this] { onPauseMcCloseButtonTriggered(); });
  pressButton(movieChild(*art_, "mm_bt"), [this] { onPauseMcMMButtonTriggered(); });
  pressButton(movieChild(*art_, "lab_bt"), [this] { onPauseMcLabButtonTriggered(); });
  // The two sound switches show their state through "on" and "off" children, set by refreshSwitch,
  // instead of the press look of the buttons above.
  onRelease(movieChild(*art_, "sound_bt"), [this] { onPauseMcSoundButtonTriggered(); });
  onRelease(movieChild(*art_, "music_bt"), [this] { onPauseMcMusicButtonTriggered(); });

  const std::string& font = Game::inst->currentFontFamily;
  auto qualityBt = std::make_shared<engine::Sprite>();
  qualityBt->setName("quality_bt");
  qualityBt->setPosition(90, 215);
  qualityBt->addChild(touchArea(110, 70));
  effectsText_ = label({110, 22, font, 18, text("effects_text")});
  effectsText_->setName("effects_text");
  qualityBt->addChild(effectsText_);
  effectsExplain_ = label({110, 14, font, 10, text("effects_explain")});
  effectsExplain_->setName("effects_explain");
  effectsExplain_->setY(22);
  qualityBt->addChild(effectsExplain_);
  // Made without content: showPause writes the word through refreshQualityWord before the panel
  // can be seen.
  qualityText_ = label({110, 34, Game::inst->currentFontFamily2, 27});
  qualityText_->setName("txt");
  qualityText_->setY(36);
  qualityBt->addChild(qualityText_);
  art_->addChild(qualityBt);
  onRelease(*qualityBt, [this] { onQualityMcButtonTriggered(); });

  auto checkBt = std::make_shared<engine::Sprite>();
  checkBt->setName("check_bt");
  checkBt->setPosition(220, 215);
  checkBt->addChild(touchArea(110, 70));
  // The label runs on right of the tick, past the touch area, and a tap on it also answers.
  prefightText_ = label({100, 70, font, 18, text("prefight_text")});
  prefightText_->setName("prefight_text");
  // From 40 with a width of 100 the box ends at 140, which is 30 past the touch area's edge at
  // 110.
  prefightText_->setX(40);
  prefightText_->setTouchable(true);
  // The local format is a copy, so the tighter leading reaches the field only through setFormat.
  engine::TextFormat format = prefightText_->format();
  format.leading = -6;
  prefightText_->setFormat(format);
  checkBt->addChild(prefightText_);
  checkMc_ = movies.createMovie("check_mc");
  checkMc_->setName("check_mc");
  checkMc_->setY(17);
  checkMc_->stop();
  checkBt->addChild(checkMc_);
  art_->addChild(checkBt);
  onRelease(*checkBt, [this] { onPrefightCheckMcButtonTriggered(); });

  // The switches' labels follow the language: a word wider than its box would be cut on both sides, so each
  // shrinks until its longest line fits.
  for (engine::TextField* field : {effectsText_.get(), effectsExplain_.get(), prefightText_.get()})
    field->setAutoScale(true);
}

// The quality word is left out on purpose of place: it is set in the second font family and its
// words are not translated.
void PauseMenu::setupLang(const std::string& font) {
  for (engine::TextField* field : {effectsText_.get(), effectsExplain_.get(), prefightText_.get()})
    setFont(*field, font);
  effectsText_->setText(text("effects_text"));
  effectsExplain_->setText(text("effects_explain"));
  prefightText_->setText(text("prefight_text"));
}

// The art named must hold both an "on" and an "off" child; exactly one of them shows afterwards.
void PauseMenu::refreshSwitch(const std::string& name, bool on) {
  zembra::Movie& button = movieChild(*art_, name);
  button.getChildByName("on")->setVisible(on);
  button.getChildByName("off")->setVisible(!on);
}

// Any value other than 3 or 2 reads as OFF; the quality handler writes 1 for it.
void PauseMenu::refreshQualityWord() {
  const int quality = Game::inst->gameVars.quality;
  qualityText_->setText(quality == 3 ? "MAX" : quality == 2 ? "SOME" : "OFF");
}

// With show false the second flag does not matter. With (true, true) an open menu closes and a
// closed one opens; with (true, false) an open menu is refreshed and brought to the top again.
void PauseMenu::showPause(bool show, bool showOrHide) {
  if (!show || (showOrHide && panel->visible())) {
    panel->setVisible(false);
    panel->removeFromParent();
    return;
  }
  const Game& game = *Game::inst;
  const GameVars& vars = game.gameVars;
  refreshSwitch("sound_bt", vars.sound);
  refreshSwitch("music_bt", vars.music);
  const std::string& scene = game.currentShowingScene;
  // A scene that none of the branches names keeps these defaults: the title screen as the only
  // exit.
  bool toMenu = true;
  bool toLab = false;
  if (scene == kBattle) {
    // The tutorial fight leads back to the title screen, every other fight to the lab.
    toMenu = game.selectedTournament && game.selectedTournament->tutorial;
    // With no tournament selected the test above is false, so the lab is the exit.
    toLab = !toMenu;
  } else if (scene == "scenes::MapScene") {
    toMenu = false;
    toLab = true;
  } else if (scene == "mainMenu") {
    // On the title screen itself neither exit shows.
    toMenu = false;
  }
  movieChild(*art_, "mm_bt").setVisible(toMenu);
  movieChild(*art_, "lab_bt").setVisible(toLab);
  refreshQualityWord();
  checkMc_->getChildByName("sp")->setVisible(vars.showPrefight);
  panel->setVisible(true);
  showOnTop(*panel);
}

void PauseMenu::onPauseMcCloseButtonTriggered() {
  showPause(false, false);
}

// The menu hangs on the root object, so it is taken off before the scene under it closes.
void PauseMenu::onPauseMcLabButtonTriggered() {
  showPause(false, false);
  Game::inst->closeScene("WindowsScene");
}

void PauseMenu::onPauseMcMMButtonTriggered() {
  showPause(false, false);
  Game::inst->closeScene("mainMenu");
}

void PauseMenu::onPauseMcSoundButtonTriggered() {
  bool& sound = Game::inst->gameVars.sound;
  sound = !sound;
  refreshSwitch("sound_bt", sound);
}

void PauseMenu::onPauseMcMusicButtonTriggered() {
  bool& music = Game::inst->gameVars.music;
  music = !music;
  // Called after the flip, so that the sound manager meets the new value.
  Game::soundManager->updateSounds();
  refreshSwitch("music_bt", music);
}

void PauseMenu::onPrefightCheckMcButtonTriggered() {
  playSound("click");
  bool& prefight = Game::inst->gameVars.showPrefight;
  prefight = !prefight;
  checkMc_->getChildByName("sp")->setVisible(prefight);
}

// Steps through 3, 2, 1 and back to 3; an unexpected value also goes to 3. The particles are
// changed at once to match, which depends on the scene for 2 and 3 but not for 1.
void PauseMenu::onQualityMcButtonTriggered() {
  playSound("click");
  Game& game = *Game::inst;
  int& quality = game.gameVars.quality;
  const bool battle = game.currentShowingScene == kBattle;
  if (quality == 3) {
    quality = 2;
    if (battle)
      game.particleManager->stopBgParticleSystem();
  } else if (quality == 2) {
    quality = 1;
    // Unlike the step to 2, which ends just the battle's background particles, this one applies on
    // every screen.
    game.particleManager->stopAllParticleSystems();
  } else {
    quality = 3;
    if (battle)
      game.particleManager->startBgParticleSystemFromCache();
    else if (game.currentShowingScene == "mainMenu" && game.mMainMenu)
      game.mMainMenu->addParticals();
  }
  refreshQualityWord();
}
