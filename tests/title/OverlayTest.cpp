/*
 * Drives the panels that lie over the game's scenes: the yes/no dialog, the pause menu, the about
 * page, the online search panel and the shop's item table. Most tests boot a whole game through
 * the fixture, call the Ui or tap a control, and then read the panel's parts back. A panel counts
 * as shown when it has a parent, and as topmost when it is the game's last child. Language tests
 * go through gameVars.language and loadLang(), which must renew captions and fonts in the panels.
 */
#include "Scenario.h"
#include "engine/display/TextField.h"
#include "online/AppWarp.h"
#include "texts/EnglishCatalogue.h"
#include "ui/Links.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Boots a fresh game for each test, so settings, tutorial flags and open panels do not carry over
// from one to the next.
class Overlay : public ::testing::Test {
protected:
  // The Ui is fetched after boot() and stays owned by the game; the raw pointer is good only as
  // long as the title member lives.
  void SetUp() override {
    title.boot();
    ui = title.game()._ui.get();
  }
  // Looks the panel up among the Ui's members and not on the stage, so a hidden panel can be
  // inspected too. An unknown name throws, which fails the test instead of giving a null
  // reference.
  engine::Sprite& panel(std::string_view name) {
    const std::pair<const char*, engine::Sprite*> panels[] = {{"pause_mc", ui->_pause_mc.get()},
                                                              {"about_mc", ui->_about_mc.get()},
                                                              {"pvp_mc", ui->_pvp_mc.get()},
                                                              {"yes_no_mc", ui->_yes_no_mc.get()}};
    for (const auto& [panelName, sprite] : panels)
      if (name == panelName)
        return *sprite;
    throw std::invalid_argument("no panel " + std::string(name));
  }
  // "<panel>/<name path>", shown or not.
  engine::DisplayObject& part(std::string_view path) {
    // Only the first slash separates the panel: "pause_mc/check_mc/sp" is the panel "pause_mc" and
    // the path "check_mc/sp" below it.
    const std::size_t slash = path.find('/');
    return Scenario::below(panel(path.substr(0, slash)), path.substr(slash + 1));
  }
  // A part of another type makes the reference cast throw std::bad_cast, so a wrong path ends the
  // test with an error.
  zembra::Movie& movie(std::string_view path) { return dynamic_cast<zembra::Movie&>(part(path)); }
  std::string text(std::string_view path) { return dynamic_cast<engine::TextField&>(part(path)).text(); }
  // Children are drawn in index order, so the one with the highest index covers the others.
  bool onTop(std::string_view name) {
    Game& game = title.game();
    return game.getChildAt(game.numChildren() - 1).get() == &panel(name);
  }
  // This asks for a parent and not for the visible flag; a panel can be attached and still
  // invisible.
  bool shown(std::string_view name) { return panel(name).parent() != nullptr; }

  Scenario title;
  Ui* ui = nullptr;
};

} // namespace

TEST_F(Overlay, TheDialogsIconButtonsAndTextFollowTheActionId) {
  struct Case {
    const char* question;
    const char* action;
    bool exact;
    const char* shownKey; // the key whose text is shown; null: the question as it stands
    int iconFrame;        // -1: no icon
    bool yes, no, ok;
  };
  // The icon's frames: nomoney, nores, nobattery, error, rate1, rate2, bonus.
  const Case cases[] = {
      {"nomoney", "showShopMoneyPack1", false, "nomoneyNoShop", 0, false, false, true},
      {"nogems", "showShopGemsPack1", false, "nogemsNoShop", 1, false, false, true},
      {"noenergy", "showShopBattery", false, "noenergy", 2, true, false, false},
      {"nosave", "error", false, "nosave", 3, false, false, true},
      {"Video Ads Fail :(", "error", true, nullptr, 3, false, false, true},
      {"Connection error!", "connection_error", true, nullptr, 3, false, false, true},
      {"rate1", "rate1", false, "rate1", 4, true, true, false},
      {"rate2", "rate2", false, "rate2", 5, true, true, false},
      {"Anything", "", true, nullptr, -1, true, true, false},
      {"Anything", "notAnAction", true, nullptr, -1, true, true, false},
  };
  // The same dialog is reused without being closed between cases, so each call must also undo the
  // icon and buttons of the one before.
  for (const Case& c : cases) {
    ui->showYesNo(true, c.question, c.action, c.exact);
    // Two keys are swapped on the way: "nomoney" shows the text of "nomoneyNoShop" and "nogems"
    // that of "nogemsNoShop". In the exact cases the question is shown literally.
    const std::string expected = c.shownKey ? title.game()._txt->text(c.shownKey) : c.question;
    EXPECT_EQ(text("yes_no_mc/txt"), expected) << c.action;
    auto& icon = movie("yes_no_mc/icon");
    EXPECT_EQ(icon.visible(), c.iconFrame >= 0) << c.action;
    if (c.iconFrame >= 0) {
      EXPECT_EQ(icon.frame(), c.iconFrame) << c.action;
    }
    EXPECT_EQ(part("yes_no_mc/yes").visible(), c.yes) << c.action;
    EXPECT_EQ(part("yes_no_mc/no").visible(), c.no) << c.action;
    EXPECT_EQ(part("yes_no_mc/ok").visible(), c.ok) << c.action;
    EXPECT_EQ(ui->_yesFunction, c.action);
    Game& game = title.game();
    // The std::string makes this a comparison of contents; two char pointers would be compared by
    // address.
    if (c.action == std::string("showShopBattery")) {
      // The low-energy tutorial's tip lies above the dialog.
      ASSERT_TRUE(ui->_tutorial_tip_mc);
      EXPECT_EQ(game.getChildAt(game.numChildren() - 1), ui->_tutorial_tip_mc);
      EXPECT_EQ(game.getChildAt(game.numChildren() - 2).get(), &panel("yes_no_mc"));
    } else {
      EXPECT_TRUE(onTop("yes_no_mc")) << c.action;
    }
  }
}

// The counterpart of the battery case above, where a fresh player gets only the yes button. With
// the lowEnergy flag set, the same question can be declined.
TEST_F(Overlay, TheBatteryQuestionOffersNoOnceTheLowEnergyTutorialIsDone) {
  title.game().gameVars.tutorial.lowEnergy = true;
  ui->showYesNo(true, "noenergy", "showShopBattery");
  EXPECT_TRUE(part("yes_no_mc/yes").visible());
  EXPECT_TRUE(part("yes_no_mc/no").visible());
}

TEST_F(Overlay, AnsweringTheDialogClosesItAndRunsTheActionOfYesOnly) {
  ui->showYesNo(true, "nosave", "error");
  title.tap("yes_no_mc/ok");
  EXPECT_FALSE(shown("yes_no_mc"));

  ui->showYesNo(true, "rate1", "rate1");
  title.tap("yes_no_mc/no");
  // The wait is longer than the delay before the second rating question below, so it shows that
  // "no" does not bring that question up.
  title.frames(1);
  EXPECT_FALSE(shown("yes_no_mc"));

  ui->showYesNo(true, "rate1", "rate1");
  title.tap("yes_no_mc/yes");
  EXPECT_FALSE(shown("yes_no_mc"));
  // The second question must come between 0.45 and 0.55 after the tap: it is still absent after
  // the first wait and present after the further 0.1.
  title.frames(0.45);
  EXPECT_FALSE(shown("yes_no_mc"));
  title.frames(0.1);
  ASSERT_TRUE(shown("yes_no_mc"));
  EXPECT_EQ(ui->_yesFunction, "rate2");

  title.tap("yes_no_mc/yes");
  // The whole list is compared, so the store page is opened exactly once, and the "yes" to the
  // first question opened nothing.
  EXPECT_EQ(title.driver.openedUrls(), std::vector<std::string>{links::playStorePage});
}

TEST_F(Overlay, OkOnAConnectionErrorLeavesForTheMap) {
  ui->showYesNo(true, "Connection error!", "connection_error", true);
  title.tap("yes_no_mc/ok");
  // The change of scene is not instant, so frames have to run before the scene's name is read.
  title.frames(1);
  EXPECT_EQ(title.game().currentShowingScene, "scenes::MapScene");
}

TEST_F(Overlay, HidingADialogThatIsNotShownChangesNothing) {
  // An equal child count shows that hiding neither adds the dialog nor removes something else.
  const int children = title.game().numChildren();
  ui->showYesNo(false);
  EXPECT_EQ(title.game().numChildren(), children);
}

TEST_F(Overlay, ThePauseMenuOffersTheExitsOfTheScreenShown) {
  struct Case {
    const char* scene;
    bool toMenu, toLab;
  };
  const Case cases[] = {{"mainMenu", false, false},
                        {"scenes::MapScene", false, true},
                        {"scenes::BattleScene", false, true},
                        {"scenes::WindowsScene", true, false},
                        {"scenes::WindowsModScene", true, false},
                        {"scenes::IntroScene", true, false}};
  for (const Case& c : cases) {
    // Only the name of the scene is set and no scene is loaded, which is enough because the menu
    // chooses its exits by that name.
    title.game().currentShowingScene = c.scene;
    ui->showPause();
    EXPECT_TRUE(ui->_pause_mc->visible());
    EXPECT_TRUE(onTop("pause_mc"));
    EXPECT_EQ(part("pause_mc/mm_bt").visible(), c.toMenu) << c.scene;
    EXPECT_EQ(part("pause_mc/lab_bt").visible(), c.toLab) << c.scene;
    // Hiding must both clear the visible flag and take the panel off the stage, and it readies the
    // panel for the next case.
    ui->showPause(true, true);
    EXPECT_FALSE(ui->_pause_mc->visible()) << c.scene;
    EXPECT_FALSE(shown("pause_mc")) << c.scene;
  }
}

TEST_F(Overlay, ThePauseMenuSwitchesFlipTheirSettingsAndShowThem) {
  GameVars& vars = title.game().gameVars;
  // Set before the menu opens, so that the tick has to start hidden and the first check reads a
  // known state.
  vars.showPrefight = false;
  title.tap("pause_bt");
  ASSERT_TRUE(ui->_pause_mc->visible());
  EXPECT_FALSE(part("pause_mc/check_mc/sp").visible());
  struct Case {
    const char* control;
    // A pointer and not a value, so that the loop reads the live setting again after the tap.
    bool* setting;
    const char* shownWhenOn; // null: the tick
  };
  const Case cases[] = {{"pause_mc/sound_bt", &vars.sound, "on"},
                        {"pause_mc/music_bt", &vars.music, "on"},
                        {"pause_mc/check_bt", &vars.showPrefight, nullptr}};
  for (const Case& c : cases)
    for (int flip = 0; flip < 2; ++flip) {
      // Two taps per control cover both directions, whatever the setting was at first, and leave
      // it as it was.
      const bool before = *c.setting;
      title.tap(c.control);
      EXPECT_EQ(*c.setting, !before) << c.control;
      if (c.shownWhenOn) {
        EXPECT_EQ(part(std::string(c.control) + "/on").visible(), *c.setting) << c.control;
        EXPECT_EQ(part(std::string(c.control) + "/off").visible(), !*c.setting) << c.control;
      } else {
        EXPECT_EQ(part("pause_mc/check_mc/sp").visible(), *c.setting);
      }
    }
  title.tap("pause_mc/continue_bt");
  EXPECT_FALSE(shown("pause_mc"));
}

TEST(PauseButton, SitsTopRightAndBottomRightInTheBattle) {
  struct Case {
    int screenWidth, screenHeight;
    const char* scene;
    double x, y;
  };
  // The extra width of a screen wider than 4:3, in units of the 800 by 600 layout: 800 * (1.7778 -
  // 1.3333) / 1.3333 is about 266.67. The button's x on the wide screen is then about 991.67, and
  // 996.67 in the battle; on 800 by 600 the extra is 0, which leaves 725 and 730.
  const double wide = 800 * (1920.0 / 1080 - 800.0 / 600) / (800.0 / 600);
  const Case cases[] = {
      {800, 600, "", 725, 5},
      {800, 600, "scenes::BattleScene", 730, 515},
      {800, 600, "scenes::MapScene", 725, 5},
      {1920, 1080, "", 800 + wide - 75, 5},
      {1920, 1080, "scenes::BattleScene", 800 + wide - 70, 515},
  };
  for (const Case& c : cases) {
    engine::DriverOptions options;
    options.screenWidth = c.screenWidth;
    options.screenHeight = c.screenHeight;
    // The screen size goes in when the game is built, so each case needs its own game and the
    // fixture's one cannot serve.
    Scenario game(options);
    game.boot();
    Ui& overlay = *game.game()._ui;
    // A scale other than 1 is set first, so the check below proves that addPauseBtn() resets it.
    overlay._pause_bt->setScale(0.5);
    overlay.addPauseBtn(nullptr, c.scene);
    EXPECT_EQ(overlay._pause_bt->scaleX(), 1) << c.scene;
    EXPECT_NEAR(overlay._pause_bt->x(), c.x, 1e-9) << c.screenWidth << " " << c.scene;
    EXPECT_NEAR(overlay._pause_bt->y(), c.y, 1e-9) << c.screenWidth << " " << c.scene;
    EXPECT_EQ(overlay._pause_bt->parent(), &game.game());
    EXPECT_EQ(game.game().getChildAt(game.game().numChildren() - 1), overlay._pause_bt);
  }
}

TEST_F(Overlay, SetupLangLaysOneCaptionPerButtonOutsideEnglishAndNoneInIt) {
  const char* buttons[] = {"pause_mc/continue_bt", "pause_mc/mm_bt", "pause_mc/lab_bt", "about_mc/btn", "pvp_mc/back"};
  struct Step {
    const char* language;
    int captions;
  };
  // "dut" twice shows that a reload replaces the caption and does not stack a second one; "eng"
  // must then remove it, and "vie" must bring it back.
  const Step steps[] = {{"dut", 1}, {"dut", 1}, {"eng", 0}, {"vie", 1}};
  for (const Step& step : steps) {
    title.game().gameVars.language = step.language;
    title.game().loadLang();
    for (const char* button : buttons) {
      int captions = 0;
      // The comparison adds 1 or 0, so duplicates are counted, which a lookup by name would not
      // reveal.
      for (const auto& child : movie(button).children())
        captions += child->name() == "customCaption";
      EXPECT_EQ(captions, step.captions) << step.language << " " << button;
    }
    EXPECT_EQ(dynamic_cast<engine::TextField&>(part("pause_mc/effects_text")).format().font,
              title.game().currentFontFamily);
    EXPECT_EQ(text("pause_mc/prefight_text"), title.game()._txt->text("prefight_text"));
  }
}

TEST_F(Overlay, AnIdOutsideTheSeventeenKeepsTableAndFontButStillRecaptions) {
  title.game().gameVars.language = "tha";
  title.game().loadLang();
  const Text* thai = title.game()._txt.get();
  // "xx" comes after "tha", so keeping the Thai table and font can be told from falling back to
  // English ones.
  title.game().gameVars.language = "xx";
  title.game().loadLang();
  EXPECT_EQ(title.game()._txt.get(), thai);
  EXPECT_EQ(title.game().currentFontFamily, "GarudaBold");
  EXPECT_NE(movie("pause_mc/continue_bt").getChildByName("customCaption"), nullptr);
}

TEST_F(Overlay, TheAboutPageShowsTheVersionLine) {
  // The line is compared whole, spacing included, so a change of either version number has to be
  // made here too.
  EXPECT_EQ(text("about_mc/version_txt"), "game version: 1.4.3   mp version: 201");
}

TEST_F(Overlay, ThePvpStatusLineShowsTheStatusTextOrThePrivateRoom) {
  struct Case {
    const char* room;
    const char* status;
    bool showIfNotUpdated;
    const char* more;
    const char* expected; // null: the text of the status key, then `more` after a blank when given
  };
  const Case cases[] = {
      {"", "searching", false, "", nullptr},
      {"", "cantconnect", false, "7", nullptr},
      {"room12", "joining", false, "", "SEARCHING PRIVATE ROOM: room12"},
      {"room12", "cantconnect", false, "7", nullptr},
      {"room12", "searching", true, "", "SEARCHING PRIVATE ROOM: room12"},
      {"", "", false, "", ""},
  };
  // Cleared once before the loop, so the first call has to set it. The case with showIfNotUpdated
  // relies on the earlier calls having left it set, which is why the old text must stay.
  ui->_pvpSearchTextUpdated = false;
  for (const Case& c : cases) {
    title.game().appWarp.exactRoomId = c.room;
    const std::string before = text("pvp_mc/txt");
    ui->updatePvpText(c.status, c.showIfNotUpdated, c.more);
    std::string expected = c.expected ? c.expected : title.game()._txt->text(c.status);
    // The extra text is expected only when a room is set: "cantconnect" with "7" gives the plain
    // status text without a room, and the same text followed by " 7" in "room12".
    if (!c.expected && *c.room)
      expected += std::string(" ") + c.more;
    if (c.showIfNotUpdated)
      expected = before;
    EXPECT_EQ(text("pvp_mc/txt"), expected) << c.room << " " << c.status;
    EXPECT_TRUE(ui->_pvpSearchTextUpdated);
  }
}

// The overlay's shop shows the game's own table, and the catalogue holds the texts of every item the shop offers
// (all but the spike buff, which only the stimpack casts).
TEST_F(Overlay, TheItemTableIsTheGamesWithItsTextsAndEmptyStock) {
  // Equal addresses mean that the overlay reads the game's own items, so a change of stock needs
  // no copying between them.
  EXPECT_EQ(&ui->_items, &title.game().shopItems);
  for (const auto& [id, item] : ui->_items) {
    const bool offered = id != "spike_buff";
    // Comparing with the flag checks both directions: an offered item must have its name in the
    // catalogue, and "spike_buff" must not.
    EXPECT_EQ(englishCatalogue().contains(item.name), offered) << id;
    EXPECT_EQ(item.desc, item.name + "_desc") << id;
    EXPECT_EQ(englishCatalogue().contains(item.desc), offered) << id;
    EXPECT_EQ(item.num + item.level + item.duration + item.cooldown, 0) << id;
    EXPECT_LE(item.level, item.maxlevel) << id;
  }
}
