#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
class TextField;
} // namespace engine

namespace zembra {
class Movie;
}

class MovieCreator;

// The settings panel over every screen: sound, music, effects quality and the prefight animation, continue,
// and the exits of the screen shown (to the lab, to the title screen). Built once, hidden between showings.
class PauseMenu {
public:
  explicit PauseMenu(MovieCreator& movies);

  // The panel, whose visible flag is on exactly while the menu is open.
  std::shared_ptr<engine::Sprite> panel;
  zembra::Movie& art() const { return *art_; }

  // Opens the menu refreshed from the settings and the current screen, or closes it; with showOrHide an open
  // menu is closed instead.
  void showPause(bool show, bool showOrHide);
  // The labels of the two toggles in the active language and its font family.
  void setupLang(const std::string& font);

  void onPauseMcCloseButtonTriggered();
  void onPauseMcLabButtonTriggered();
  void onPauseMcMMButtonTriggered();
  void onPauseMcSoundButtonTriggered();
  void onPauseMcMusicButtonTriggered();
  void onQualityMcButtonTriggered();
  void onPrefightCheckMcButtonTriggered();

private:
  void refreshSwitch(const std::string& name, bool on);
  void refreshQualityWord();

  std::shared_ptr<zembra::Movie> art_;
  std::shared_ptr<zembra::Movie> checkMc_;
  std::shared_ptr<engine::TextField> qualityText_;
  std::shared_ptr<engine::TextField> effectsText_;
  std::shared_ptr<engine::TextField> effectsExplain_;
  std::shared_ptr<engine::TextField> prefightText_;
};
