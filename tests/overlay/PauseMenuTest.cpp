/*
 * Works the pause menu through taps and the back key and checks that its switches reach the game
 * variables, the particles and the save record. Further tests look at the stacking of panels, the
 * side margins of a wide screen and the fit of the labels in each language. The title is booted
 * anew for each test; where the kind of scene matters, enter() lays a fake one under the wanted
 * name before the menu is shown.
 */
#include "ui/PauseMenu.h"

#include "OverlayTesting.h"
#include "engine/display/TextField.h"
#include "game/Languages.h"
#include "game/Main.h"
#include "particles/ParticleManager.h"
#include "zembra/display/Movie.h"

namespace {

using PauseMenu = OverlayTest;

TEST_F(PauseMenu, QualityCyclesMaxSomeOffMaxAndStopsOrRestartsTheParticles) {
  tap("pause_bt");
  ASSERT_TRUE(ui()._pause_mc->visible());
  ParticleManager& particles = *game().particleManager;
  // Bursts and the background system are added into one figure, so 0 means that neither kind runs:
  // two bursts and a background give 3.
  const auto running = [&] { return particles.activeBursts().size() + (particles.backgroundSystem() ? 1 : 0); };
  const std::size_t titleSystems = running();
  // With nothing running at the start, the check for 0 at OFF would pass without proving anything.
  ASSERT_GT(titleSystems, 0u);
  struct Step {
    int quality;
    const char* word;
  };
  // Each tap lowers the quality by one and wraps from 1 to 3, so three taps lead back to the
  // starting value.
  const Step steps[] = {{2, "SOME"}, {1, "OFF"}, {3, "MAX"}};
  for (const Step& step : steps) {
    tap("pause_mc/quality_bt");
    EXPECT_EQ(game().gameVars.quality, step.quality);
    EXPECT_EQ(text(*ui()._pause_mc, "quality_bt/txt"), step.word);
    if (step.quality == 1) {
      EXPECT_EQ(running(), 0u) << "no system runs at OFF";
    }
  }
  EXPECT_EQ(running(), titleSystems) << "back at MAX the title's systems run again";
}

TEST_F(PauseMenu, SoundAndMusicReachTheRecordWithTheNextFullSave) {
  tap("pause_bt");
  tap("pause_mc/sound_bt");
  tap("pause_mc/music_bt");
  tap("pause_mc/check_bt");
  tap("pause_mc/continue_bt");
  // The record is read only after this full save, which carries the three switched values out of
  // memory.
  game().writeSO();
  const auto vars = record().at("gameVars");
  EXPECT_FALSE(vars.at("sound").get<bool>());
  EXPECT_FALSE(vars.at("music").get<bool>());
  EXPECT_FALSE(vars.at("showPrefight").get<bool>());
}

TEST_F(PauseMenu, TheBackKeyOpensAndClosesItOnAScene) {
  enter("scenes::MapScene");
  game().onBackKey();
  ASSERT_TRUE(ui()._pause_mc->visible());
  EXPECT_TRUE(visible(*ui()._pause_mc, "lab_bt"));
  EXPECT_FALSE(visible(*ui()._pause_mc, "mm_bt"));
  // The same key has to close the menu, which means both hidden and taken off the root.
  game().onBackKey();
  EXPECT_FALSE(ui()._pause_mc->visible());
  EXPECT_EQ(ui()._pause_mc->parent(), nullptr);
}

TEST_F(PauseMenu, TheTutorialFightLeadsToTheTitleAndEveryOtherFightToTheLab) {
  for (const bool tutorial : {true, false}) {
    enter("scenes::BattleScene");
    FightTicket ticket;
    // Both rounds use the same scene name, so the ticket's flag alone decides which of the two
    // buttons shows.
    ticket.tutorial = tutorial;
    game().selectedTournament = ticket;
    ui().showPause();
    EXPECT_EQ(visible(*ui()._pause_mc, "mm_bt"), tutorial);
    EXPECT_EQ(visible(*ui()._pause_mc, "lab_bt"), !tutorial);
    ui().showPause(false);
  }
}

TEST_F(PauseMenu, ATutorialTipShownWhileItIsOpenLiesUnderIt) {
  ui().showPause();
  ui().showTutorialTip(true, "tut_text", "tut_clickYes", 300, 300);
  // The tip is shown after the menu, so simply adding it last would put it on top; it has to go in
  // below while still being a child of the root.
  EXPECT_TRUE(onTop(*ui()._pause_mc));
  ASSERT_TRUE(ui()._tutorial_tip_mc);
  EXPECT_EQ(ui()._tutorial_tip_mc->parent(), &game());
}

TEST_F(PauseMenu, ThePlateCoversBothMarginsAndTakesTheTouchesOfTheScreenUnder) {
  boot(1920, 1080);
  ui().showAbout(true);
  const engine::Rectangle plate = ui()._about_mc->getChildAt(0)->getBounds(&game());
  // The stage is 800 wide with a margin on both sides: 800 + 2 x 133 1/3 = 1066 2/3.
  const engine::Rectangle stage = {0, 0, 800 + 2 * Main::inst->mX, 600};
  EXPECT_NEAR(plate.width, stage.width, 1e-9);
  EXPECT_EQ(plate.x, 0);
  EXPECT_THROW(tap("about_bt"), std::runtime_error) << "the title's about button lies under the plate";
}

} // namespace

namespace {

TEST_F(PauseMenu, TheSwitchLabelsFitTheirBoxesInEveryLanguage) {
  for (const LanguageRow& row : langsArr) {
    game().gameVars.language = row.id;
    game().loadLang();
    for (const char* path : {"quality_bt/effects_text", "quality_bt/effects_explain", "check_bt/prefight_text"}) {
      const auto& label = dynamic_cast<engine::TextField&>(part(*ui()._pause_mc, path));
      // The bounds are those of the drawn text within its field, so it fits when it lies between 0
      // and the box's width and height.
      const engine::Rectangle drawn = label.textBounds();
      EXPECT_GE(drawn.x, 0) << row.id << " " << path << ": cut at the left";
      EXPECT_LE(drawn.x + drawn.width, label.boxWidth()) << row.id << " " << path << ": cut at the right";
      EXPECT_LE(drawn.y + drawn.height, label.boxHeight()) << row.id << " " << path << ": cut at the bottom";
    }
  }
  // The loop leaves the last row's language loaded, so English has to be loaded again before an
  // English word is checked.
  game().gameVars.language = "eng";
  game().loadLang();
  const auto& prefight = dynamic_cast<engine::TextField&>(part(*ui()._pause_mc, "check_bt/prefight_text"));
  // front() on an empty list is undefined, so the test stops here if the label has no line.
  ASSERT_FALSE(prefight.lines().empty());
  EXPECT_EQ(prefight.lines().front().rfind("Animation", 0), 0u) << "the label starts with its first letter";
}

} // namespace
