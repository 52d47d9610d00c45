/*
 * Drives a stage with touch, multi-touch and hover input at fixed global points and checks which
 * object is the target and what its listeners hear. The tests share a small tree, a stage holding
 * a panel that holds a button, whose listeners append to one list as events bubble up. With the
 * panel at (200, 100) and the button at (50, 50) inside it, the 100 by 50 button covers x 250 to
 * 350 and y 150 to 200 on the stage, so (260, 170) lies on it.
 */
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Heard {
  std::string listener;
  DisplayObject* target;
  TouchPhase phase;
  int touches;
};

struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
  std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
  std::shared_ptr<Quad> button = std::make_shared<Quad>(100, 50, 0x00FF00);
  std::vector<Heard> heard;

  Scene() {
    panel->setPosition(200, 100);
    button->setPosition(50, 50);
    panel->addChild(button);
    stage->addChild(panel);
    listen(button, "button");
    listen(panel, "panel");
  }
  void listen(const std::shared_ptr<DisplayObject>& object, std::string label) {
    // The callback keeps a pointer to this Scene, so a Scene must stay where it was built: the
    // objects shared by a copy would go on writing to the first one's list. The label is captured
    // by value because it has to outlive listen().
    object->addEventListener(Event::TOUCH, [this, label](Event& e) {
      auto& te = static_cast<TouchEvent&>(e);
      heard.push_back({label, e.target(), te.touches().front().phase, static_cast<int>(te.touches().size())});
    });
  }
};

} // namespace

TEST(Touch, PressMovedOffAndReleasedElsewhereStaysWithTheChildAndBubbles) {
  Scene s;
  s.stage->touchBegan(1, 260, 170);
  s.stage->touchMoved(1, 600, 500);
  s.stage->touchEnded(1, 700, 550);
  const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
  // Three events heard by two listeners give six entries: the button's at 0, 2 and 4, the panel's
  // at 1, 3 and 5. The target stays the button even in the panel's entries and after the finger
  // has left it.
  ASSERT_EQ(s.heard.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.heard[2 * i].listener, "button");
    EXPECT_EQ(s.heard[2 * i + 1].listener, "panel");
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(s.heard[2 * i + k].target, s.button.get());
      EXPECT_EQ(s.heard[2 * i + k].phase, phases[i]);
    }
  }
  EXPECT_TRUE(s.stage->touches().empty());
}

TEST(Touch, HitTestFindsTheDeepestShownTouchableObject) {
  struct Case {
    const char* rule;
    bool coverVisible;
    bool coverTouchable;
    double coverAlpha;
    bool holderVisible;
    bool expectCover;
  };
  const Case cases[] = {
      {"a shown cover is hit", true, true, 1, true, true},
      {"a fully transparent quad is still hit", true, true, 0, true, true},
      {"an invisible cover is passed over", false, true, 1, true, false},
      {"an untouchable cover is passed over", true, false, 1, true, false},
      {"a shown cover inside an invisible container is passed over", true, true, 1, false, false},
  };
  for (const Case& c : cases) {
    Scene s;
    auto holder = std::make_shared<Sprite>();
    holder->setVisible(c.holderVisible);
    auto cover = std::make_shared<Quad>(100, 50);
    cover->setPosition(50, 50);
    cover->setVisible(c.coverVisible);
    cover->setTouchable(c.coverTouchable);
    cover->setAlpha(c.coverAlpha);
    holder->addChild(cover);
    // The holder sits at the panel's origin and is added after the button, so the cover lies
    // exactly over the button and in front of it; passing over the cover must therefore yield the
    // button.
    s.panel->addChild(holder);
    DisplayObject* expected = c.expectCover ? static_cast<DisplayObject*>(cover.get()) : s.button.get();
    EXPECT_EQ(s.stage->hitTest({260, 170}), expected) << c.rule;
  }
}

TEST(Touch, UntouchableContainerHidesItsChildren) {
  Scene s;
  s.panel->setTouchable(false);
  EXPECT_EQ(s.stage->hitTest({260, 170}), s.stage.get());
}

TEST(Touch, PinchDeliversBothMovedTouchesInOneEvent) {
  Scene s;
  s.stage->touchBegan(1, 255, 160);
  s.stage->touchBegan(2, 340, 190);
  s.heard.clear();
  std::vector<Touch> moved;
  s.button->addEventListener(
      Event::TOUCH, [&](Event& e) { moved = static_cast<TouchEvent&>(e).getTouches(*s.button, TouchPhase::Moved); });
  const TouchInput pinch[] = {{1, TouchPhase::Moved, 265, 165}, {2, TouchPhase::Moved, 330, 185}};
  s.stage->processTouches(pinch);
  ASSERT_EQ(s.heard.size(), 2u); // the button, then its parent: one event
  EXPECT_EQ(s.heard[0].touches, 2);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0].previousGlobalX, 255);
  EXPECT_EQ(moved[0].globalX, 265);
  EXPECT_EQ(moved[1].previousGlobalX, 340);
  EXPECT_EQ(moved[1].globalX, 330);
}

TEST(Touch, OneFingerMovingLeavesTheOtherStationary) {
  Scene s;
  s.stage->touchBegan(1, 255, 160);
  s.stage->touchBegan(2, 340, 190);
  std::vector<Touch> stationary;
  s.button->addEventListener(Event::TOUCH, [&](Event& e) {
    stationary = static_cast<TouchEvent&>(e).getTouches(*s.button, TouchPhase::Stationary);
  });
  s.stage->touchMoved(1, 260, 160);
  ASSERT_EQ(stationary.size(), 1u);
  EXPECT_EQ(stationary[0].id, 2);
}

TEST(Touch, HoverThatLeavesTellsTheOldTargetWithoutItsTouch) {
  Scene s;
  bool onButton = false;
  int buttonEvents = 0;
  s.button->addEventListener(Event::TOUCH, [&](Event& e) {
    ++buttonEvents;
    onButton = static_cast<TouchEvent&>(e).getTouch(*s.button, TouchPhase::Hover).has_value();
  });
  s.stage->hover(260, 170);
  EXPECT_TRUE(onButton);
  // (10, 10) is off the button, yet the button gets a second event. That event has no hover touch
  // for it, which is how a listener learns that the pointer has gone.
  s.stage->hover(10, 10);
  EXPECT_EQ(buttonEvents, 2);
  EXPECT_FALSE(onButton);
}

TEST(Touch, QuickSecondTapCountsTwo) {
  Scene s;
  s.stage->touchBegan(1, 260, 170);
  s.stage->touchEnded(1, 260, 170);
  s.stage->advanceTime(0.1);
  s.stage->touchBegan(1, 262, 171);
  EXPECT_EQ(s.stage->touches().front().tapCount, 2);
}

TEST(Touch, ListenerThatRemovesItsTargetDoesNotBreakTheDispatch) {
  Scene s;
  // Runs in the middle of the dispatch, before the event has bubbled to the panel. The Scene's own
  // pointer keeps the button alive, and the release then comes with the pressed object already out
  // of the tree.
  s.button->addEventListener(Event::TOUCH, [&](Event&) { s.button->removeFromParent(true); });
  s.stage->touchBegan(1, 260, 170);
  s.stage->touchEnded(1, 260, 170);
  EXPECT_EQ(s.panel->numChildren(), 0);
}
