/*
 * Runs real battles and checks where tooltips appear, how long a press takes to bring them up and
 * what removes them. Held controls use the shared _tip_mc, while the first fight's guidance uses
 * _tutorial_tip_mc; both are attached to the game itself, above the scene. Positions are therefore
 * compared in the game's coordinates. The tests wait until the battle's handlers are attached
 * before touching a control.
 */
#include "BattleRun.h"
#include "engine/display/TextField.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>

namespace {

class BattleTip : public testing::Test {
protected:
  void SetUp() override {
    // Without this the prefight screen would be in the way of the battle; it has to be set before
    // the battle is shown.
    run.game().gameVars.showPrefight = false;
    run.cupTicket("europe1-2");
    run.showBattle();
    // The engine can still be null in the first steps, so the condition checks it before asking
    // for the handlers.
    ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->handlersAttached(); }, 10));
  }

  Ui& ui() const { return *run.game()._ui; }
  engine::Sprite& tip() const { return *ui()._tip_mc; }
  std::string tipText(const char* name) const {
    return dynamic_cast<engine::TextField&>(*tip().getChildByName(name)).text();
  }
  // Presses `path`, holds it past the tip's half second and lets the tooltip's slide end.
  engine::DisplayObject& hold(const std::string& path) {
    engine::DisplayObject& control = *run.driver().find(path);
    // The control is still pressed when hold returns it, so that the caller can look at the tip
    // and then release it. Of the two waits of 0.45, the first ends before the half second and the
    // second reaches 0.9, leaving 0.4 for the slide.
    run.driver().press(control);
    run.driver().advance(0.45);
    EXPECT_FALSE(ui().showingTip) << path << ": not before half a second";
    run.driver().advance(0.45);
    return control;
  }

  BattleRun run;
};

TEST_F(BattleTip, AHeldSkillShowsItsTipJustAboveTheButtonAndTheReleaseHidesIt) {
  BattleEngine& fight = *run.engine();
  for (int slot = 0; slot < fight.skillSlots; ++slot) {
    SCOPED_TRACE(slot);
    engine::DisplayObject& button = hold("battle/ui/skill" + std::to_string(slot));
    ASSERT_TRUE(ui().showingTip);
    EXPECT_EQ(tip().parent(), &run.game());
    EXPECT_EQ(tipText("title_txt"), run.scene()->host().getText(fight.skillsArr[slot].active().name));
    const engine::Rectangle at = button.getBounds(&run.game());
    // Measured in the tip's own coordinates, which gives its size with the arrow and does not
    // depend on where it was placed.
    const double w = tip().getBounds(&tip()).width;
    const double h = tip().getBounds(&tip()).height;
    EXPECT_NEAR(tip().y() + h, at.y - 10, 0.01) << "its lowest edge, arrow included, 10 above the button";
    // Centred on the button, unless that would pass the screen's left edge.
    EXPECT_NEAR(tip().x(), std::max(0.0, at.x + at.width / 2 - w / 2), 0.01);
    EXPECT_DOUBLE_EQ(tip().alpha(), 1);
    run.driver().release(button);
    EXPECT_FALSE(ui().showingTip);
    EXPECT_EQ(tip().parent(), nullptr);
  }
  // The presses above outlasted the tip's delay, so their releases must not play the skill;
  // playing one would detach the handlers.
  EXPECT_TRUE(fight.handlersAttached()) << "a held skill does not act";
}

TEST_F(BattleTip, TheRefreshTipPointsSixUnitsBelowTheButtonsTopAndTheStatsTipUnderTheBar) {
  struct Case {
    const char* path;
    double below;
    bool arrowUp;
  };
  // The offset is added to the control's top before the usual gap of 10: for the refresh button
  // the tip ends at 6 - 10 = -4, which is 4 above the top edge.
  const Case cases[] = {{"battle/ui/refresh_btn", 6, false}, {"battle/ui/playerInfo_hit", 256, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::DisplayObject& control = *run.driver().find(c.path);
    if (!control.visible())
      continue;
    // The stats tip needs no half second: it is already up 0.4 after a plain press, so hold, which
    // expects no tip at 0.45, would fail here.
    if (c.arrowUp)
      run.driver().press(control);
    else
      hold(c.path);
    run.driver().advance(0.4);
    ASSERT_TRUE(ui().showingTip);
    const engine::Rectangle at = control.getBounds(&run.game());
    const double w = tip().getBounds(&tip()).width;
    const double h = tip().getBounds(&tip()).height;
    EXPECT_NEAR(tip().y() + h, at.y + c.below - 10, 0.01);
    EXPECT_NEAR(tip().x(), std::max(0.0, at.x + at.width / 2 - w / 2), 0.01);
    const auto& arrow =
        *dynamic_cast<engine::DisplayObjectContainer&>(*tip().getChildByName("bg_mc")).getChildByName("arrow");
    // The arrow is turned upwards by a negative vertical scale.
    EXPECT_EQ(arrow.scaleY() < 0, c.arrowUp);
    run.driver().release(control);
    EXPECT_FALSE(ui().showingTip);
  }
}

TEST(BattleTutorialTip, TheFirstFightsTwoTipsPointAtTheirControlsAndAPressTakesThemAway) {
  BattleRun run;
  run.game().gameVars.showPrefight = false;
  run.tutorialTicket();
  run.showBattle();
  Ui& ui = *run.game()._ui;
  struct Case {
    int turn;
    const char* text;
    const char* control;
    const char* screenshot;
  };
  // The order matters, as both turns belong to one fight: tapping the skill in the first case is
  // what leads on to turn 2.
  const Case cases[] = {
      {1, "tut_firstBattle_useButton", "battle/ui/skill1", "battle_tutorial_turn1"},
      {2, "tut_firstBattle_useRefresh", "battle/ui/refresh_btn", "battle_tutorial_turn2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // After the first tap the handlers are detached, so this wait cannot end on the old turn; it
    // lasts until the player may act again.
    ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->handlersAttached(); }, 20));
    EXPECT_EQ(run.engine()->turnNumber, c.turn);
    // The tip's entrance ends.
    run.driver().advance(0.5);
    ASSERT_TRUE(ui.showingTutorialTip);
    engine::Sprite& tip = *ui._tutorial_tip_mc;
    EXPECT_EQ(tip.parent(), &run.game());
    const auto text = [&tip](const char* name) {
      return dynamic_cast<engine::TextField&>(*tip.getChildByName(name)).text();
    };
    EXPECT_EQ(text("title_txt"), run.scene()->host().getText("tut_text"));
    EXPECT_EQ(text("txt_txt"), run.scene()->host().getText(c.text));
    // The arrow's point touches the top centre of the control.
    const auto& arrow =
        *dynamic_cast<engine::DisplayObjectContainer&>(*tip.getChildByName("bg_mc")).getChildByName("arrrow");
    // The tutorial tip's arrow child is spelled "arrrow", unlike the "arrow" of the held tip, and
    // the lookup needs that exact name.
    const engine::Rectangle point = arrow.getBounds(&run.game());
    engine::DisplayObject& control = *run.driver().find(c.control);
    const engine::Rectangle at = control.getBounds(&run.game());
    EXPECT_NEAR(point.x + point.width / 2, at.x + at.width / 2, 1);
    EXPECT_NEAR(point.y + point.height, at.y, 1);
    run.shell.screenshot(c.screenshot);
    run.driver().tap(control);
    EXPECT_FALSE(ui.showingTutorialTip);
    if (c.turn == 1) {
      EXPECT_FALSE(run.engine()->handlersAttached()) << "the tapped skill is played";
    }
  }
}

TEST_F(BattleTip, LeavingTheFightTakesTheTipAway) {
  // The finger is still down when the scene closes, so no release hides the tip. As its parent is
  // the game and not the battle, closing the scene has to take it off explicitly.
  hold("battle/ui/skill1");
  ASSERT_TRUE(ui().showingTip);
  run.game().closeScene("mainMenu");
  EXPECT_FALSE(ui().showingTip);
  EXPECT_EQ(tip().parent(), nullptr);
}

} // namespace
