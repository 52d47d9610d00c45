/*
 * Checks that a missing asset file is named in the trace and does not keep the title from showing.
 * Each case starts a fresh game, removes its files from the game's folder, boots to the title and
 * looks for the message and the two main buttons.
 */
#include "Scenario.h"
#include "game/MainMenu.h"

#include <gtest/gtest.h>

TEST(MissingFile, IsTracedWithItsNameAndTheTitleStillShows) {
  struct Case {
    const char* name;
    std::vector<const char*> removed;
    const char* traced;
  };
  const Case cases[] = {
      {"cover picture", {"assets/textures/cover.jpg"}, "no file cover.png or cover.jpg in assets/textures"},
      {"loading picture", {"assets/textures/loading_background.jpg"}, "assets/textures/loading_background.jpg"},
      {"a flag and its stand-in",
       {"assets/textures/lang_eng.png", "assets/textures/lang_rom.png"},
       "no file lang_eng.png or lang_eng.jpg"},
      {"font", {"assets/fonts/ArimoBold.ttf"}, "Missing font: no file"},
      {"the device font", {"assets/fonts/DroidSansFallback.ttf"}, "DroidSansFallback.ttf"},
      {"sound", {"assets/audio/click_sfx.wav"}, "no file click_sfx.wav, .ogg or .mp3 in assets/audio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario shell;
    // Files go before `boot`, so they are already absent when start-up loads them.
    for (const char* file : c.removed)
      shell.folder.remove(file);
    shell.boot();
    EXPECT_TRUE(shell.traced(c.traced));
    ASSERT_NE(shell.game().mMainMenu, nullptr);
    EXPECT_NE(shell.game().mMainMenu->getChildByName("play_bt"), nullptr);
    EXPECT_NE(shell.game().mMainMenu->getChildByName("lang_bt"), nullptr);
    EXPECT_FALSE(shell.driver.platform().exitRequested());
  }
}
