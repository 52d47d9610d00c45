// The title screen played through the desktop's own input path: the game runs on the SDL platform with an SDL
// window (SDL's dummy video driver), and every click and key is an event on SDL's queue, taken by the window and
// the platform in the frame loop as in the desktop game.
#include "SdlGame.h"
#include "engine/testing/SdlEvents.h"
#include "game/Game.h"
#include "game/Main.h"
#include "game/MainMenu.h"
#include "ui/Ui.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine::synthetic;

namespace {

// The first start of an English-speaking player, whatever language the machine running the tests speaks.
struct EnglishLocale {
  EnglishLocale() {
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LANGUAGE");
  }
};

class SdlTitle : public ::testing::Test {
protected:
  void SetUp() override { sdl.boot(); }

  Game& game() const { return *Game::inst; }
  void step() { sdl.step(); }
  void click(std::string_view path) { sdl.click(path); }

  EnglishLocale english_;
  SdlGame sdl{1024, 768};
  engine::Driver& driver = sdl.driver;
  engine::SdlPlatform& platform = sdl.platform;
};

} // namespace

TEST_F(SdlTitle, AClickOnPlayInEnglishStartsTheIntro) {
  ASSERT_EQ(game().gameVars.language, "eng");
  click("play_bt");
  driver.advance(1);
  EXPECT_EQ(game().currentShowingScene, "scenes::IntroScene");
}

TEST_F(SdlTitle, EveryButtonOfTheTitleActsOnAClick) {
  struct Step {
    const char* click;
    const char* what;
    std::function<bool()> done;
  };
  Ui& ui = *game()._ui;
  const auto shown = [](const std::shared_ptr<engine::Sprite>& panel) { return panel && panel->parent(); };
  const Step steps[] = {
      {"about_bt", "the about page opens", [&] { return shown(ui._about_mc); }},
      {"about_mc/btn", "its back button closes it", [&] { return !shown(ui._about_mc); }},
      {"pause_bt", "the pause menu opens", [&] { return shown(ui._pause_mc); }},
      {"pause_mc/continue_bt", "its continue button closes it", [&] { return !shown(ui._pause_mc); }},
      {"lang_bt", "the language picker opens", [&] { return game().mMainMenu->langSelect != nullptr; }},
      {"langSelect/rom/pic", "a language is picked", [&] { return game().gameVars.language == "rom"; }},
  };
  for (const Step& step : steps) {
    click(step.click);
    EXPECT_TRUE(step.done()) << step.click << ": " << step.what;
  }
  ui.showYesNo(true, "nosave", "error");
  ASSERT_TRUE(shown(ui._yes_no_mc));
  click("yes_no_mc/ok");
  EXPECT_FALSE(shown(ui._yes_no_mc)) << "the dialog's OK closes it";
  click("play_bt");
  driver.advance(1);
  EXPECT_EQ(game().currentShowingScene, "scenes::IntroScene") << "play acts in another language too";
}

TEST_F(SdlTitle, EscapeOnTheTitleExitsTheGame) {
  pushKeyDown(SDLK_ESCAPE);
  step();
  EXPECT_TRUE(platform.exitRequested());
}
