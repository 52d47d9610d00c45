/*
 * Runs the intro comic from its set-up to the tutorial fight. openIntro shows the scene and waits
 * for its clip; from there the tests move time by a one-second start and then by whole parts of
 * kPart. After the fourth part the button appears, and a short while later it answers taps. A tap
 * on it marks the comic as seen, leaves a fight ticket in the game and leads to the battle scene.
 */
#include "scenes/IntroScene.h"

#include "MapFixture.h"
#include "engine/display/TextField.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

namespace {

// One part of the comic runs this long at the library's 30 frames a second.
constexpr double kPart = 72.0 / 30;

// Null while another scene is current, which is what lets openIntro poll it frame by frame.
scenes::IntroScene* intro(MapGame& g) {
  return dynamic_cast<scenes::IntroScene*>(g.game().mCurrentScene.get());
}

scenes::IntroScene& openIntro(MapGame& g) {
  g.game().showScene("scenes::IntroScene");
  EXPECT_TRUE(framesUntil(
      g.driver, [&] { return intro(g) && intro(g)->intro_mc; }, "the comic's set-up"));
  return *intro(g);
}

// The shared pointer ends with the statement, so the reference is good only while the scene keeps
// the clip.
zembra::Movie& button(scenes::IntroScene& scene) {
  return *std::static_pointer_cast<zembra::Movie>(engine::Driver::findBelow(*scene.intro_mc, "part_5/btn"));
}

std::string caption(scenes::IntroScene& scene) {
  return std::static_pointer_cast<engine::TextField>(engine::Driver::findBelow(*scene.intro_mc, "txt"))->text();
}

TEST(IntroScene, FourCaptionedPartsLeadToTheButton) {
  MapGame g;
  scenes::IntroScene& scene = openIntro(g);
  EXPECT_EQ(scene.intro_step, 1);
  EXPECT_EQ(caption(scene), "Create your own mutant!");
  // During the first second the comic stands still behind the loading picture and without music;
  // the step to 1.05 s crosses that point.
  EXPECT_EQ(scene.intro_mc->state(), zembra::Movie::STOPPED);
  EXPECT_NE(g.game().getChildByName("loading"), nullptr);
  EXPECT_EQ(g.traced("playSound: intro"), 0);

  g.driver.advance(1.05);
  EXPECT_EQ(g.traced("playSound: intro"), 1);
  EXPECT_EQ(g.game().getChildByName("loading"), nullptr);
  EXPECT_EQ(scene.intro_mc->state(), zembra::Movie::PLAYING);

  const char* const captions[] = {"Battle other monsters!", "Win all the cups!", "Go and tap the battle button!"};
  // Part 1 was checked above, so part 2 reads captions[0] and part 4 reads captions[2].
  for (int part = 2; part <= 4; ++part) {
    g.driver.advance(kPart);
    EXPECT_EQ(scene.intro_step, part);
    EXPECT_EQ(caption(scene), captions[part - 2]);
  }
  EXPECT_FALSE(button(scene).hasEventListener(engine::Event::TOUCH));
  EXPECT_FALSE(scene.intro_mc->getChildByName("part_5")->visible()) << "no button shown that does not answer yet";
  g.driver.advance(kPart);
  EXPECT_TRUE(scene.intro_mc->getChildByName("part_5")->visible());
  EXPECT_EQ(scene.intro_step, 5);
  EXPECT_EQ(scene.intro_mc->state(), zembra::Movie::PLAYING_CHILDREN_ONLY);
  EXPECT_FALSE(button(scene).hasEventListener(engine::Event::TOUCH)) << "the button is set up 0.2 s later";
  g.driver.advance(0.25);
  EXPECT_TRUE(button(scene).hasEventListener(engine::Event::TOUCH));
  EXPECT_EQ(button(scene).getChildByName("customCaption"), nullptr) << "English shows the button's own art";
}

TEST(IntroScene, ToBattleHandsTheBattleTheTutorialTicket) {
  MapGame g;
  scenes::IntroScene& scene = openIntro(g);
  // The start second plus four parts of 2.4 s make 10.6 s: the button is on screen, but its 0.2 s
  // wait is not over.
  g.driver.advance(1 + 4 * kPart);
  // Before the button is set up a tap over it does nothing.
  g.driver.tapAt(g.driver.centreOf(button(scene)));
  EXPECT_FALSE(g.game().selectedTournament);
  g.driver.advance(0.3);

  // A press released away from the button does nothing either.
  g.driver.pressAt(g.driver.centreOf(button(scene)));
  g.driver.frame();
  g.driver.releaseAt({10, 10});
  EXPECT_FALSE(g.game().selectedTournament);

  g.driver.tap(button(scene));
  EXPECT_TRUE(g.game().gameVars.tutorial.comix);
  ASSERT_TRUE(g.game().selectedTournament);
  // The ticket carries 100 money, no gems and a key, and names no enemy, tournament or challenge.
  const FightTicket& ticket = *g.game().selectedTournament;
  EXPECT_TRUE(ticket.tutorial);
  EXPECT_EQ(ticket.reward, (Reward{100, {0, 0, 0, 0}, true}));
  EXPECT_FALSE(ticket.enemy);
  EXPECT_TRUE(ticket.tournament.empty());
  EXPECT_TRUE(ticket.challenge.empty());
  // The scene changes some frames after the tap, so the test waits for it and then lets the battle
  // run for half a second.
  EXPECT_TRUE(framesUntil(
      g.driver, [&] { return g.game().currentShowingScene == "scenes::BattleScene"; }, "the tutorial fight"));
  g.driver.advance(0.5);
}

TEST(IntroScene, LeavingWithinASecondLeavesTheTitleMusicAlone) {
  MapGame g;
  openIntro(g);
  g.driver.advance(0.5);
  g.game().closeScene();
  // Runs to 2 s in all, past the moment the music would have started, so a timer that outlived the
  // scene would show in the trace.
  g.driver.advance(1.5);
  EXPECT_EQ(g.traced("playSound: intro"), 0);
  EXPECT_EQ(g.game().currentShowingScene, "mainMenu");
}

TEST(IntroScene, OtherLanguagesCaptionTheButton) {
  MapGame g;
  // The language is switched and loaded before the comic opens, so that its set-up finds the new
  // texts.
  g.game().gameVars.language = "rom";
  g.game().loadLang();
  scenes::IntroScene& scene = openIntro(g);
  g.driver.advance(1 + 4 * kPart + 0.3);
  EXPECT_NE(button(scene).getChildByName("customCaption"), nullptr);
}

} // namespace
