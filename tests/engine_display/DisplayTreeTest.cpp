/*
 * Builds small display trees in memory and checks their geometry, events, child lists, textures
 * and tweens. Adding an object to a parent ties it into the chain along which transforms add up,
 * custom events climb and stage events come down. Frames happen only when a test calls advanceTime
 * on a stage or juggler, so no window or clock is needed. Listeners capture test locals by
 * reference, and these must live until the last event is sent.
 */
#include "engine/anim/Juggler.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

TEST(DisplayTree, BoundsAndPointsFollowTheTransform) {
  struct Case {
    const char* rule;
    double x, y, scaleX, scaleY, rotation, pivotX, pivotY;
    Rectangle bounds; // of a 100 x 50 quad in its parent
    Point local;
    Point global;
  };
  const double pi = std::numbers::pi;
  // With y pointing down, a quarter turn takes (x, y) to (-y, x). The 100 x 50 quad then covers x
  // from -50 to 0 and y from 0 to 100, and the point (10, 0) lands on (0, 10). Turned about its
  // centre at (100, 100), its half sizes swap to 25 and 50, so the bounds start at (75, 50).
  const Case cases[] = {
      {"moved", 10, 20, 1, 1, 0, 0, 0, {10, 20, 100, 50}, {5, 5}, {15, 25}},
      {"scaled", 0, 0, 2, 0.5, 0, 0, 0, {0, 0, 200, 25}, {10, 10}, {20, 5}},
      {"pivot sits at the position", 100, 100, 1, 1, 0, 50, 25, {50, 75, 100, 50}, {50, 25}, {100, 100}},
      {"quarter turn clockwise", 0, 0, 1, 1, pi / 2, 0, 0, {-50, 0, 50, 100}, {10, 0}, {0, 10}},
      {"turned about its centre", 100, 100, 1, 1, pi / 2, 50, 25, {75, 50, 50, 100}, {50, 25}, {100, 100}},
  };
  for (const Case& c : cases) {
    auto root = std::make_shared<Sprite>();
    auto parent = std::make_shared<Sprite>();
    // The shift tells the two spaces apart: bounds asked for in the parent must not contain the
    // 1000, while global points must.
    parent->setPosition(1000, 0);
    root->addChild(parent);
    auto quad = std::make_shared<Quad>(100, 50);
    quad->setPosition(c.x, c.y);
    quad->setScaleX(c.scaleX);
    quad->setScaleY(c.scaleY);
    quad->setRotation(c.rotation);
    quad->setPivotX(c.pivotX);
    quad->setPivotY(c.pivotY);
    parent->addChild(quad);
    const Rectangle b = quad->getBounds(parent.get());
    EXPECT_NEAR(b.x, c.bounds.x, 1e-9) << c.rule;
    EXPECT_NEAR(b.y, c.bounds.y, 1e-9) << c.rule;
    EXPECT_NEAR(b.width, c.bounds.width, 1e-9) << c.rule;
    EXPECT_NEAR(b.height, c.bounds.height, 1e-9) << c.rule;
    const Point g = quad->localToGlobal(c.local);
    EXPECT_NEAR(g.x, c.global.x + 1000, 1e-9) << c.rule;
    EXPECT_NEAR(g.y, c.global.y, 1e-9) << c.rule;
    // Going back must undo position, scale, rotation and pivot together and give the local point
    // again.
    const Point back = quad->globalToLocal(g);
    EXPECT_NEAR(back.x, c.local.x, 1e-9) << c.rule;
    EXPECT_NEAR(back.y, c.local.y, 1e-9) << c.rule;
  }
}

TEST(DisplayTree, ContainerBoundsUniteChildrenAndEmptyOnesSitAtTheOrigin) {
  auto root = std::make_shared<Sprite>();
  auto box = std::make_shared<Sprite>();
  box->setPosition(30, 40);
  root->addChild(box);
  // A container without children has a size of zero but still a place, its own position in the
  // space asked for.
  const Rectangle empty = box->getBounds(root.get());
  EXPECT_EQ(empty.x, 30);
  EXPECT_EQ(empty.y, 40);
  EXPECT_EQ(empty.width, 0);
  auto a = std::make_shared<Quad>(10, 10);
  auto b = std::make_shared<Quad>(10, 10);
  b->setPosition(-20, 50);
  box->addChild(a);
  box->addChild(b);
  // In the box, a covers 0 to 10 on both axes and b covers x from -20 to -10 and y from 50 to 60.
  // Together they span 30 x 60 from (-20, 0), which the box's position (30, 40) moves to (10, 40).
  const Rectangle both = box->getBounds(root.get());
  EXPECT_EQ(both.x, 10);
  EXPECT_EQ(both.y, 40);
  EXPECT_EQ(both.width, 30);
  EXPECT_EQ(both.height, 60);
  EXPECT_EQ(box->width(), 30);
}

TEST(DisplayTree, SettingWidthScales) {
  auto quad = std::make_shared<Quad>(40, 10);
  // The width is reached through the scale: 100 / 40 = 2.5.
  quad->setWidth(100);
  EXPECT_DOUBLE_EQ(quad->scaleX(), 2.5);
  EXPECT_DOUBLE_EQ(quad->width(), 100);
}

TEST(DisplayTree, StageEventsReachEveryObjectAddedOrRemoved) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto outer = std::make_shared<Sprite>();
  auto inner = std::make_shared<Quad>(1, 1);
  // Joined before there is a stage, so inner only reaches the stage along with outer.
  outer->addChild(inner);
  std::vector<std::string> log;
  for (auto [object, label] : {std::pair<DisplayObject*, const char*>{outer.get(), "outer"}, {inner.get(), "inner"}}) {
    // The label is copied because the loop variable is gone when the event comes; the log is
    // shared by reference.
    object->addEventListener(Event::ADDED_TO_STAGE, [&log, label](Event&) { log.push_back(std::string("+") + label); });
    object->addEventListener(Event::REMOVED_FROM_STAGE,
                             [&log, label](Event&) { log.push_back(std::string("-") + label); });
  }
  stage->addChild(outer);
  EXPECT_EQ(inner->stage(), stage.get());
  outer->removeFromParent();
  EXPECT_EQ(inner->stage(), nullptr);
  // The parent hears of both changes before its child.
  EXPECT_EQ(log, (std::vector<std::string>{"+outer", "+inner", "-outer", "-inner"}));
}

TEST(DisplayTree, CustomEventBubblesUntilStopped) {
  auto top = std::make_shared<Sprite>();
  auto middle = std::make_shared<Sprite>();
  auto movie = std::make_shared<Sprite>();
  top->addChild(middle);
  middle->addChild(movie);
  std::vector<std::string> heard;
  top->addEventListener("MOVIE_STOPED", [&](Event& e) {
    heard.push_back("top");
    // The target stays the object that sent the event, while currentTarget, checked in the next
    // listener, is the object whose listener is running.
    EXPECT_EQ(e.target(), movie.get());
  });
  middle->addEventListener("MOVIE_STOPED", [&](Event& e) {
    heard.push_back("middle");
    EXPECT_EQ(e.currentTarget(), middle.get());
  });
  // The second argument asks for bubbling: the event climbs from movie through middle to top.
  movie->dispatchEventWith("MOVIE_STOPED", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"middle", "top"}));

  heard.clear();
  // The key gives this listener an identity, so it can be removed later without touching the other
  // one on middle.
  const ListenerKey stopper{&heard, 1};
  // Keeps the event from climbing to top. The listener connected to middle earlier is still heard.
  middle->addEventListener("MOVIE_STOPED", stopper, [](Event& e) { e.stopPropagation(); });
  movie->dispatchEventWith("MOVIE_STOPED", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"middle"}));
  middle->removeEventListener("MOVIE_STOPED", stopper);
  // Without bubbling the event stays at movie, which has no listener, so the list is the same as
  // before.
  movie->dispatchEventWith("MOVIE_STOPED", false);
  EXPECT_EQ(heard, (std::vector<std::string>{"middle"}));
}

TEST(DisplayTree, ThrowingListenerIsTracedAndTheOthersStillRun) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto a = std::make_shared<Quad>(1, 1);
  auto b = std::make_shared<Quad>(1, 1);
  stage->addChild(a);
  stage->addChild(b);
  int frames = 0;
  a->addEventListener(Event::ENTER_FRAME, [](Event&) { throw std::runtime_error("broken frame"); });
  // The frame event carries the elapsed seconds as a double; any_cast throws for any other type.
  // The comparison adds 1 only when the value is the 0.5 passed to advanceTime.
  b->addEventListener(Event::ENTER_FRAME, [&](Event& e) { frames += std::any_cast<double>(e.data()) == 0.5; });
  // Has to exist before the frame runs in order to catch what is traced during it.
  TraceCapture capture;
  stage->advanceTime(0.5);
  EXPECT_EQ(frames, 1);
  // The error ends up in the trace and does not leave advanceTime, or the test would have stopped
  // there.
  EXPECT_TRUE(capture.contains("Uncaught: broken frame"));
}

TEST(DisplayTree, ChildrenCanBeRemovedWhileFramesAreBroadcast) {
  auto stage = std::make_shared<Stage>(800, 600);
  std::vector<std::shared_ptr<Quad>> quads;
  int calls = 0;
  for (int i = 0; i < 3; ++i) {
    quads.push_back(std::make_shared<Quad>(1, 1));
    stage->addChild(quads.back());
    quads.back()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
      ++calls;
      stage->removeChildren(true);
    });
  }
  // Drops the test's own references, so the quads are no longer kept alive from here when a
  // listener removes them in the middle of the broadcast.
  quads.clear();
  stage->advanceTime(0.1);
  EXPECT_EQ(calls, 1); // the others were disposed, so their listeners are gone
  EXPECT_EQ(stage->numChildren(), 0);
}

TEST(DisplayTree, ChildListOperations) {
  auto box = std::make_shared<Sprite>();
  std::vector<std::shared_ptr<Quad>> q;
  for (const char* name : {"a", "b", "a", "c"}) {
    q.push_back(std::make_shared<Quad>(1, 1));
    q.back()->setName(name);
    box->addChild(q.back());
  }
  // Two children are called "a"; the first in the list is returned.
  EXPECT_EQ(box->getChildByName("a"), q[0].get());
  EXPECT_EQ(box->getChildByName("missing"), nullptr);
  // By position in q, the order becomes 3, 0, 1, 2. The swap then makes it 0, 3, 1, 2.
  box->setChildIndex(q[3].get(), 0);
  EXPECT_EQ(box->getChildAt(0), q[3]);
  box->swapChildren(q[3].get(), q[0].get());
  EXPECT_EQ(box->getChildIndex(q[0].get()), 0);
  // Adding a child that is already in the box moves it to the end, giving 3, 1, 2, 0, and does not
  // list it twice.
  box->addChild(q[0]);
  EXPECT_EQ(box->getChildIndex(q[0].get()), 3);
  box->sortChildren([](const DisplayObject& l, const DisplayObject& r) { return l.name() < r.name(); });
  EXPECT_EQ(box->getChildAt(0)->name(), "a");
  EXPECT_EQ(box->getChildAt(3)->name(), "c");

  auto other = std::make_shared<Sprite>();
  // A child has one parent, so this also takes it out of box, which goes from four children to
  // three.
  other->addChild(q[1]);
  EXPECT_EQ(q[1]->parent(), other.get());
  EXPECT_EQ(box->numChildren(), 3);

  // The parent of q[1] is other itself, so this tries to put a container inside itself.
  EXPECT_THROW(q[1]->parent()->addChild(other), std::invalid_argument);
  EXPECT_THROW(box->addChildAt(std::make_shared<Quad>(1, 1), 9), std::out_of_range);
  EXPECT_THROW(box->getChildAt(-1), std::out_of_range);
}

TEST(DisplayTree, ImageTakesItsAtlasRegionAndFrame) {
  auto atlas = Texture::fromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
  auto plain = Texture::fromTexture(atlas, {32, 0, 16, 8});
  // The region is 10 x 10 pixels, but the frame makes the texture count as 20 x 16.
  auto trimmed = Texture::fromTexture(atlas, {0, 0, 10, 10}, Rectangle{-3, -2, 20, 16});
  auto image = std::make_shared<Image>(plain);
  EXPECT_EQ(image->width(), 16);
  EXPECT_EQ(image->height(), 8);
  image->setTexture(trimmed);
  // A new texture does not resize the image: it keeps the old 16 until readjustSize takes the
  // frame's 20 x 16.
  EXPECT_EQ(image->width(), 16);
  image->readjustSize();
  EXPECT_EQ(image->width(), 20);
  EXPECT_EQ(image->height(), 16);
  // 60 + 16 = 76 goes past the atlas width of 64.
  EXPECT_THROW(Texture::fromTexture(atlas, {60, 0, 16, 8}), std::invalid_argument);
}

TEST(DisplayTree, AnImageWithoutATextureIsRefusedNotDereferenced) {
  EXPECT_THROW(Image(nullptr), std::invalid_argument);
  EXPECT_THROW(Image(std::make_shared<Texture>()), std::invalid_argument) << "a texture without pixels";
  Image image(Texture::fromPixels(2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 255)));
  EXPECT_THROW(image.setTexture(nullptr), std::invalid_argument);
}

TEST(DisplayTree, TweensMoveDisplayObjects) {
  Juggler juggler;
  auto quad = std::make_shared<Quad>(10, 10);
  // Only the properties set here are animated. Halfway, x is 50 of 100 and alpha has gone from 1
  // to 0.5.
  TweenProps props;
  props.x = 100;
  props.alpha = 0;
  juggler.tween(quad, 1, props);
  juggler.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(quad->x(), 50);
  EXPECT_DOUBLE_EQ(quad->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(quad->getBounds(nullptr).x, 50);
}

// Screens build their children in their own constructors, before any shared_ptr owns them.
TEST(DisplayTree, AContainerCanBuildItsChildrenInItsConstructor) {
  struct Panel : Sprite {
    int added = 0;
    Panel() {
      auto button = std::make_shared<Quad>(10, 10);
      addEventListener(Event::ADDED, [this](Event&) { ++added; });
      addChild(button);
      // Bubbles from the button into the panel while the panel's constructor is still running, so
      // the way up must not need a shared_ptr to the panel.
      button->dispatchEventWith("custom", true);
    }
  };
  auto panel = std::make_shared<Panel>();
  EXPECT_EQ(panel->numChildren(), 1);
  auto stage = std::make_shared<Stage>(800, 600);
  int addedToStage = 0;
  // Shows that a child added in the constructor is fully linked: it hears of the stage when its
  // panel is added.
  panel->getChildAt(0)->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++addedToStage; });
  stage->addChild(panel);
  EXPECT_EQ(addedToStage, 1);
}
