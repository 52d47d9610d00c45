/*
 * Plays the title screen headless: each test boots a game, sends it taps, hovers or raw presses,
 * and checks the live objects, the driver's trace or the saved slot. Menu and button references
 * are taken after the boot, because they are read from the running game. Tests that vary the
 * platform, the tutorial flags or the kind of pointer boot a new game for each row. Those on
 * repeated picks and on the quality switch keep one game, so each of their rows starts from what
 * the row before left, and the order of the rows matters.
 */
#include "TitleFixture.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "engine/display/TextField.h"
#include "game/MainMenu.h"
#include "model/SaveRecord.h"
#include "particles/ParticleManager.h"
#include "texts/Text_eng.h"
#include "texts/Text_rom.h"
#include "ui/Links.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// Counts children by name instead of looking one up, so that a second caption laid over the first
// shows in the result.
int captions(const engine::DisplayObjectContainer& button) {
  return static_cast<int>(std::count_if(button.children().begin(), button.children().end(),
                                        [](const auto& child) { return child->name() == "customCaption"; }));
}

// Exactly one caption counts: two stacked captions give false just as none does, and a test that
// must tell these apart compares captions() itself.
bool hasCaption(const engine::DisplayObjectContainer& button) {
  return captions(button) == 1;
}

// Goes through the picker as a player would. A pick closes the picker, so each call has to open it
// again before the language's cell can be found.
void pickLanguage(TitleGame& title, const std::string& id) {
  title.tap("lang_bt");
  title.tap("langSelect/" + id + "/pic");
}

} // namespace

TEST(TitleScreen, PickingRomanianActivatesItsTableLaysTheCaptionsAndSavesTheLanguage) {
  TitleGame title;
  title.boot();
  MainMenu& menu = *title.game().mMainMenu;
  // typeid of the dereferenced pointer gives the class of the table in use, so this checks the
  // object itself and not just the language id.
  ASSERT_EQ(typeid(*title.game()._txt), typeid(Text_eng));
  EXPECT_FALSE(hasCaption(*menu.play_bt));

  title.tap("lang_bt");
  ASSERT_NE(menu.langSelect, nullptr);
  title.tap("langSelect/rom/pic");

  EXPECT_EQ(typeid(*title.game()._txt), typeid(Text_rom));
  EXPECT_EQ(title.game().currentFontFamily, "ArimoBold");
  EXPECT_TRUE(hasCaption(*menu.play_bt));
  EXPECT_TRUE(hasCaption(*menu.about_bt));
  // The pause menu has not been opened here, so its button is reached from the panel object with
  // below(), which also finds what is not shown. The cast to a reference throws if the button
  // cannot hold children.
  EXPECT_TRUE(hasCaption(
      dynamic_cast<engine::DisplayObjectContainer&>(TitleGame::below(*title.game()._ui->_pause_mc, "continue_bt"))));
  EXPECT_EQ(menu.langSelect, nullptr);
  EXPECT_EQ(title.driver.tryFind("langSelect"), nullptr);
  // The language button holds one flag per language id, and a pick shows the new one and hides the
  // old.
  EXPECT_TRUE(menu.lang_bt->getChildByName("rom")->visible());
  EXPECT_FALSE(menu.lang_bt->getChildByName("eng")->visible());
  EXPECT_EQ(title.savedLanguage(), "rom");
}

TEST(TitleScreen, ASecondBootOnTheSameStorageStartsInTheLanguagePicked) {
  engine::MemoryStorage::Entries saved;
  {
    TitleGame first;
    first.boot();
    pickLanguage(first, "rom");
    // Taken before the inner scope ends and destroys the first game, so the saved entries are all
    // that is handed from the first boot to the second.
    saved = first.savedSlot();
  }
  TitleGame second;
  second.boot(saved);
  EXPECT_EQ(second.game().gameVars.language, "rom");
  EXPECT_EQ(typeid(*second.game()._txt), typeid(Text_rom));
  EXPECT_TRUE(hasCaption(*second.game().mMainMenu->play_bt));
  EXPECT_TRUE(second.game().mMainMenu->lang_bt->getChildByName("rom")->visible());
}

TEST(TitleScreen, TheGridOffersEveryLanguageButHindiOnIos) {
  struct Case {
    const char* platform;
    int cells;
    bool hindi;
  };
  const Case cases[] = {{"desktop", 17, true}, {"android", 17, true}, {"ios", 16, false}};
  for (const Case& c : cases) {
    engine::DriverOptions options;
    options.platformName = c.platform;
    TitleGame title(options);
    title.boot();
    title.tap("lang_bt");
    const auto& grid = *title.game().mMainMenu->langSelect;
    // The picker has one child besides its language cells: 18 children for 17 languages, 17 on
    // iOS.
    EXPECT_EQ(grid.numChildren(), c.cells + 1) << c.platform;
    EXPECT_EQ(grid.getChildByName("hin") != nullptr, c.hindi) << c.platform;
    // Slots count the full table, so Hindi's slot stays empty and Indonesian keeps its own.
    const auto* indonesian = grid.getChildByName("ind");
    ASSERT_NE(indonesian, nullptr) << c.platform;
    EXPECT_EQ(indonesian->x(), 180) << c.platform;
    EXPECT_EQ(indonesian->y(), 340) << c.platform;
  }
}

TEST(TitleScreen, CaptionsComeWithAnyLanguageButEnglishAndRepickingReloadsAndSaves) {
  TitleGame title;
  title.boot();
  MainMenu& menu = *title.game().mMainMenu;
  const auto& trace = title.driver;
  // Counts since the boot, matching whole trace lines, so the number for one id grows with each
  // load of that table.
  const auto created = [&](const std::string& id) {
    return std::count(trace.traceLines().begin(), trace.traceLines().end(), "= lang created " + id);
  };
  struct Step {
    const char* id;
    bool captions;
    long createdRom;
  };
  // The counts for Romanian add up over the rows: picking it twice in a row gives 1, then 2, which
  // shows that the active language is loaded anew, and the picks of English and Greek leave it at
  // 2.
  const Step steps[] = {{"rom", true, 1}, {"rom", true, 2}, {"eng", false, 2}, {"gre", true, 2}};
  for (const Step& step : steps) {
    // Read before the pick, so that the later comparison proves a flush caused by this row. It
    // asks for more flushes, not for exactly one more.
    const int flushes = title.driver.platform().storage().flushCount(SaveRecord::slot);
    pickLanguage(title, step.id);
    EXPECT_EQ(hasCaption(*menu.play_bt), step.captions) << step.id;
    EXPECT_EQ(hasCaption(*menu.about_bt), step.captions) << step.id;
    EXPECT_EQ(captions(*menu.play_bt), step.captions ? 1 : 0) << step.id;
    EXPECT_EQ(created("rom"), step.createdRom) << step.id;
    EXPECT_GT(title.driver.platform().storage().flushCount(SaveRecord::slot), flushes) << step.id;
    EXPECT_EQ(title.savedLanguage(), step.id);
  }
}

TEST(TitleScreen, APressEndingOverAnotherObjectStartsNothing) {
  TitleGame title;
  title.boot();
  pickLanguage(title, "rom");
  // Held here, so that a press that wrongly starts a scene fails the checks instead of freeing the screen.
  const std::shared_ptr<MainMenu> menu = title.game().mMainMenu;
  auto caption = menu->play_bt->childByName("customCaption");
  const engine::Rectangle art = menu->play_bt->getBounds(nullptr);
  struct Case {
    const char* what;
    engine::Point press;
    engine::Point release;
  };
  // In the second row both points lie on the play button, but over different objects: the press is
  // on the caption, the release four units in from the corner of the button's bounds. Staying on
  // the button is therefore not enough for a click.
  const Case cases[] = {
      {"released over the about button", title.driver.centreOf(*menu->play_bt), title.driver.centreOf(*menu->about_bt)},
      {"released over the button's art after a press on its caption",
       title.driver.centreOf(*caption),
       {art.x + 4, art.y + 4}},
  };
  for (const Case& c : cases) {
    title.driver.pressAt(c.press);
    title.driver.frame();
    EXPECT_EQ(menu->play_bt->frame(), 1) << c.what << ": the press shows tap";
    title.driver.releaseAt(c.release);
    // Gives a wrongly started scene time to appear before the checks, and the button time to
    // return to frame 0.
    title.frames(1);
    EXPECT_EQ(menu->play_bt->frame(), 0) << c.what;
    EXPECT_EQ(title.game().currentShowingScene, "mainMenu") << c.what;
    EXPECT_EQ(title.game().mCurrentScene, nullptr) << c.what;
  }
}

// Only both flags together skip the intro; either one alone still leads there.
TEST(TitleScreen, PlayLeadsToTheIntroUntilTheComicAndTheFirstFightAreDone) {
  struct Case {
    bool comix;
    bool firstBattle;
    const char* scene;
  };
  const Case cases[] = {{false, false, "scenes::IntroScene"},
                        {true, false, "scenes::IntroScene"},
                        {false, true, "scenes::IntroScene"},
                        {true, true, "scenes::WindowsScene"}};
  for (const Case& c : cases) {
    TitleGame title;
    title.boot();
    // Set after the boot and before the tap, so the choice of scene has to follow the flags as
    // they stand when play is pressed.
    title.game().gameVars.tutorial.comix = c.comix;
    title.game().gameVars.tutorial.firstBattle = c.firstBattle;
    title.tap("play_bt");
    // Checked before any further time passes: the title's particles must be gone by the end of the
    // tap, not just once the new scene shows.
    EXPECT_TRUE(title.game().particleManager->activeBursts().empty());
    title.frames(1);
    EXPECT_EQ(title.game().currentShowingScene, c.scene) << c.comix << c.firstBattle;
    EXPECT_EQ(title.game().mMainMenu, nullptr);
  }
}

TEST(TitleScreen, TheQualitySwitchBackAtMaxRestartsTheParticlesBelowThePlayButton) {
  TitleGame title;
  title.boot();
  MainMenu& menu = *title.game().mMainMenu;
  const auto running = [&] {
    std::vector<std::string> ids;
    for (const auto& entry : title.game().particleManager->activeBursts())
      ids.push_back(entry.id);
    return ids;
  };
  ASSERT_EQ(running(), (std::vector<std::string>{"menuparticle3", "menuparticle2"}));
  title.tap("pause_bt");
  struct Step {
    int quality;
    const char* word;
    std::size_t systems;
  };
  // The taps walk down to 2 and 1 and then wrap to 3. Particles stop only at 1, so the last row is
  // the one that has to start both systems again.
  const Step steps[] = {{2, "SOME", 2}, {1, "OFF", 0}, {3, "MAX", 2}};
  for (const Step& step : steps) {
    title.tap("pause_mc/quality_bt");
    EXPECT_EQ(title.game().gameVars.quality, step.quality);
    EXPECT_EQ(dynamic_cast<engine::TextField&>(*title.find("pause_mc/quality_bt/txt")).text(), step.word);
    EXPECT_EQ(running().size(), step.systems) << step.word;
  }
  // The last child is drawn on top, so particles added above the play button by the restart would
  // fail here.
  EXPECT_EQ(menu.getChildAt(menu.numChildren() - 1).get(), menu.play_bt.get());
}

TEST(TitleScreen, ALanguageChangeRenamesTheCreaturesOnlyOnceALabHasBeenShown) {
  for (const bool nowPlaying : {false, true}) {
    TitleGame title;
    title.boot();
    title.game().nowPlaying = nowPlaying;
    std::vector<PlayableCreature*> creatures;
    // The playable flag guards the static_cast, which does no check of its own.
    for (const CreatureEntry& row : CreaturesManager::inst->creaturesList)
      if (row.playable) {
        creatures.push_back(&static_cast<PlayableCreature&>(*row.inst));
        // A marker name: if it is still there after the pick, the creature was not renamed.
        creatures.back()->creatureName = "Unnamed";
      }
    // Without this, an empty list would let the loop below pass with nothing checked.
    ASSERT_EQ(creatures.size(), 4u);
    pickLanguage(title, "rom");
    // The two sides must agree: the name has changed when nowPlaying is set, and is still the
    // marker when it is not.
    for (PlayableCreature* creature : creatures)
      EXPECT_EQ(creature->creatureName != "Unnamed", nowPlaying) << creature->creatureId;
  }
}

TEST(TitleScreen, TheSocialButtonOpensThePageOfItsPlatform) {
  struct Case {
    const char* platform;
    const char* url;
  };
  const Case cases[] = {{"desktop", links::facebook}, {"ios", links::facebookMobile}};
  for (const Case& c : cases) {
    engine::DriverOptions options;
    options.platformName = c.platform;
    TitleGame title(options);
    title.boot();
    title.tap("fb_bt");
    // Comparing the whole list also fails if the tap opens a second page.
    EXPECT_EQ(title.driver.openedUrls(), std::vector<std::string>{c.url}) << c.platform;
    EXPECT_EQ(dynamic_cast<engine::TextField&>(*title.find("fb_bt/txt")).text(), "Like KVX on facebook!");
  }
}

TEST(TitleScreen, AboutLaysTheAboutPageOverEverythingAndItsBackButtonRemovesIt) {
  TitleGame title;
  title.boot();
  title.tap("about_bt");
  Game& game = title.game();
  // The shared pointer keeps the page alive after its removal, so that its parent can still be
  // read at the end.
  const auto about = title.find("about_mc");
  EXPECT_EQ(game.getChildAt(game.numChildren() - 1), about);
  title.tap("about_mc/btn");
  EXPECT_EQ(about->parent(), nullptr);
}

TEST(TitleScreen, PlayActsOnAMouseClickAndOnAFingersTap) {
  struct Case {
    const char* what;
    bool hoverFirst;
  };
  const Case cases[] = {{"a mouse, over the button before it presses", true},
                        {"a finger, pressing where nothing hovered", false}};
  for (const Case& c : cases) {
    TitleGame title;
    title.boot();
    zembra::Movie& play = *title.game().mMainMenu->play_bt;
    const engine::Point centre = title.driver.centreOf(play);
    if (c.hoverFirst) {
      title.driver.hoverAt(centre);
      title.driver.frame();
      EXPECT_EQ(play.frame(), 1) << c.what << ": the hover shows tap";
    }
    // The press goes to the stage directly and the frame after it separates press from release. In
    // the finger's row the test sends no hover beforehand, so play must not depend on one.
    title.driver.stage().touchBegan(0, centre.x, centre.y);
    title.driver.frame();
    title.driver.releaseAt(centre);
    title.frames(1);
    EXPECT_EQ(title.game().currentShowingScene, "scenes::IntroScene") << c.what;
  }
}

// The picker drawn headless at 16:9, written where the build keeps screenshots for a look by eye.
TEST(TitleScreen, ThePickerDrawsHeadless) {
  TitleGame title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.tap("lang_bt");
  title.frames(0.5);
  const auto folder = std::filesystem::path(std::getenv("KORVAXA_ASSETS")).parent_path() / "screenshots";
  std::filesystem::create_directories(folder);
  const auto path = folder / "title_language_picker.png";
  title.driver.screenshot(path.string());
  // file_size throws if no file was written, and the lower limit catches a nearly empty picture.
  // What the picture shows is left to the eye.
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
}
