/*
 * Boots the whole game in a Scenario at 1280 by 720, brings up one screen per test, checks an
 * object on it and keeps a screenshot for looking at by eye. Frames are run before the checks so
 * that the screen can build up.
 */
#include "Scenario.h"
#include "engine/display/DisplayObjectContainer.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Asks for a minimum size, not for a particular picture. file_size throws when nothing was
// written, which fails the test too.
void save(Scenario& title, const std::string& name) {
  const fs::path path = title.screenshot(name);
  EXPECT_GT(fs::file_size(path), 10000u) << path;
}

} // namespace

TEST(TitleArt, TheTitleInEnglish) {
  Scenario title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.frames(0.5);
  const auto play = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(title.find("play_bt"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getChildByName("customCaption"), nullptr) << "English shows the words drawn into the art";
  save(title, "title_english");
}

TEST(TitleArt, TheAboutPage) {
  Scenario title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.tap("about_bt");
  title.frames(0.3);
  ASSERT_NE(title.find("about_mc/btn"), nullptr);
  save(title, "about_page");
}

TEST(TitleArt, TheErrorDialog) {
  Scenario title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.game()._ui->showYesNo(true, "nosave", "error");
  title.frames(0.3);
  // The cast to a reference throws if the icon is not a Movie.
  auto& icon = dynamic_cast<zembra::Movie&>(*title.find("yes_no_mc/icon"));
  EXPECT_TRUE(icon.visible());
  EXPECT_EQ(icon.frame(), 3) << "the catalogue's fourth icon frame, \"error\"";
  save(title, "error_dialog");
}
