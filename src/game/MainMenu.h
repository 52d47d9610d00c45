#pragma once

#include "engine/display/Sprite.h"

#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class Event;
class TextField;
} // namespace engine

namespace zembra {
class Movie;
}

// The title screen: the cover, the play, about and social buttons, and the language button with its grid of the
// 17 languages (16 on iOS). Built by the shell at every return to the title and disposed with the next scene.
class MainMenu : public engine::Sprite {
public:
  // Asks for the title music; the screen (without particles or grid) is built when it is first put on a parent.
  MainMenu();

  // Starts the title screen's two endless particle systems and keeps the play button above them.
  void addParticals();

  std::shared_ptr<zembra::Movie> play_bt;
  std::shared_ptr<zembra::Movie> about_bt;
  std::shared_ptr<engine::Sprite> fb_bt;
  std::shared_ptr<engine::Sprite> lang_bt;
  // The language grid while it is open.
  std::shared_ptr<engine::Sprite> langSelect;

private:
  void build();
  void onPlayButtonTriggered();
  void onAboutButtonTriggered();
  void onFbButtonTriggered();
  void showLangSelect();
  void pickLanguage(const std::string& id);
  // Replaces the captions of the play and about buttons for the active language (none in English).
  void setupCaptions();
  std::shared_ptr<engine::Sprite> languageCell(int row);
  std::shared_ptr<engine::DisplayObject> flag(const std::string& id) const;
};
