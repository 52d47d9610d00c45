#pragma once

#include "scenes/Scene.h"
#include "utils/MovieCreator.h"

#include <memory>
#include <string>

namespace engine {
class TextField;
}

namespace zembra {
class Future;
class Library;
class Movie;
} // namespace zembra

namespace scenes {

// The comic a new player sees before the first fight: four captioned parts, then a TO BATTLE button that hands
// the battle the tutorial fight's ticket.
class IntroScene : public Scene {
public:
  IntroScene();

  void dispose() override;

  std::shared_ptr<zembra::Movie> intro_mc;
  // The comic part now playing, 1 to 4; 5 once the comic is over.
  int intro_step = 0;

private:
  void playIntro(std::shared_ptr<zembra::Library> library);
  void goPlayAfterDelay();
  void onIntroStepFinishedPlaying();
  void changeTxtAndPlay(int no);
  void setupPlayBtn();
  void onToBattleButtonTriggered();

  std::shared_ptr<zembra::Future> _future;
  std::shared_ptr<zembra::Library> _library;
  std::unique_ptr<MovieCreator> _movieCreator;
  std::shared_ptr<engine::TextField> _txt;
};

} // namespace scenes
