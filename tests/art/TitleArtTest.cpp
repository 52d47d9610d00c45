#include "TitleFixture.h"
#include "engine/display/DisplayObjectContainer.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Where the build keeps screenshots for a look by eye.
fs::path shot(const std::string& name) {
  const fs::path folder = fs::path(std::getenv("KORVAXA_ASSETS")).parent_path() / "screenshots";
  fs::create_directories(folder);
  return folder / (name + ".png");
}

void save(TitleGame& title, const std::string& name) {
  const fs::path path = shot(name);
  title.driver.screenshot(path.string());
  EXPECT_GT(fs::file_size(path), 10000u) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

} // namespace

TEST(TitleArt, TheTitleInEnglish) {
  TitleGame title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.frames(0.5);
  const auto play = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(title.find("play_bt"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->getChildByName("customCaption"), nullptr) << "English shows the words drawn into the art";
  save(title, "title_english");
}

TEST(TitleArt, TheAboutPage) {
  TitleGame title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.tap("about_bt");
  title.frames(0.3);
  ASSERT_NE(title.find("about_mc/btn"), nullptr);
  save(title, "about_page");
}

TEST(TitleArt, TheErrorDialog) {
  TitleGame title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.game()._ui->showYesNo(true, "nosave", "error");
  title.frames(0.3);
  zembra::Movie& icon = title.movie("yes_no_mc/icon");
  EXPECT_TRUE(icon.visible());
  EXPECT_EQ(icon.frame(), 3) << "the catalogue's fourth icon frame, \"error\"";
  save(title, "error_dialog");
}
