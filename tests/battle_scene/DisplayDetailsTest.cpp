/*
 * Checks single details of how the battle is drawn: the turn light, mana gems, effect placement,
 * the bite animation, the refresh glow, the order of layers and the prefight names. Most tests
 * first run a cup fight to the player's first armed bar, then either read display objects by path
 * or call the scene's view directly and watch the result over time. Expected positions, scales and
 * times are written out as small tables, and the simulated clock only moves forward, so timed rows
 * stand in ascending order.
 */
#include "BattleRun.h"
#include "engine/display/Filter.h"
#include "engine/display/TextField.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFrame = engine::Driver::kFrame;

class DisplayDetails : public testing::Test {
protected:
  // A cup fight without the prefight, run to the player's first armed bar; `bonus` mana waits for it.
  void firstTurn(int bonus = 0) {
    run.game().gameVars.showPrefight = false;
    run.cupTicket("europe1-1");
    run.showBattle();
    // A fatal failure here ends only this helper; the calling test carries on after it.
    ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
    // Has to be set after the engine exists and before the first bar is armed; with a bonus of 1
    // the first turn opens with 4 energy.
    run.engine()->bonusEnergy = bonus;
    ASSERT_TRUE(run.runUntil([&] { return run.engine()->handlersAttached(); }, 10));
    // The new gems light one after another and the light's slide ends.
    run.driver().advance(0.5);
  }

  engine::DisplayObject& object(const std::string& path) { return *run.driver().find(path); }

  // Frame 0 is a filled gem and frame 1 an empty one, so over the ten gems the two counts should
  // add up to ten.
  int gemsOnFrame(int frame) {
    int count = 0;
    for (int i = 0; i < 10; ++i)
      count += static_cast<zembra::Movie&>(object("battle/ui/energy" + std::to_string(i))).frame() == frame;
    return count;
  }

  BattleRun run;
};

} // namespace

TEST_F(DisplayDetails, TheTurnLightTheBarsAndTheManaRowAtTheFirstTurn) {
  firstTurn(1);
  struct Case {
    const char* what;
    double shown;
    double expected;
  };
  // The shown values are read while the table is built, so it is a snapshot of one moment. The gem
  // counts need their casts because braces do not allow an int variable to narrow into a double.
  const Case cases[] = {
      {"the turn light fades in to half opacity", object("battle/light").alpha(), 0.5},
      {"under the player", object("battle/light").x(), 190},
      {"the player's bar at y 44", object("battle/ui/player_health").y(), 44},
      {"the enemy's bar at y 44", object("battle/ui/enemy_health").y(), 44},
      {"4 of 10 gems filled (frame \"on\")", static_cast<double>(gemsOnFrame(0)), 4},
      {"the other 6 empty (frame \"off\")", static_cast<double>(gemsOnFrame(1)), 6},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(c.shown, c.expected) << c.what;
  EXPECT_EQ(run.engine()->energy, 4);
  run.shell.screenshot("battle_mana_4_of_10");
}

TEST_F(DisplayDetails, EffectsPlayAtTheirCreaturesPlaceMirroredOnThePlayersSide) {
  firstTurn();
  struct Case {
    const char* what;
    AnimationEffect effect;
    Side target;
    const char* creature;
    double scaleX;
  };
  // The side passed is the target's, so the doer is the opposite one: an effect marked "self" with
  // the enemy as target lands on the player and is mirrored there.
  const Case cases[] = {
      {"a hit on the enemy", {"efx_hand_01", "enemy"}, Side::enemy, "battle/enemy_mc", 1},
      {"a hit on the player", {"efx_leg_02", "enemy"}, Side::player, "battle/player_mc", -1},
      {"an effect on the doer itself", {"efx_heal_04", "self"}, Side::enemy, "battle/player_mc", -1},
  };
  auto& effects = static_cast<engine::Sprite&>(object("battle/ui/effectsSprite"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.scene()->view().addEffect({c.effect}, c.target, 0);
    ASSERT_GT(effects.numChildren(), 0);
    // A new effect is added as the last child, so the last one belongs to this case even while
    // earlier effects are still playing.
    const auto& movie = *effects.getChildAt(effects.numChildren() - 1);
    const auto& creature = object(c.creature);
    EXPECT_DOUBLE_EQ(movie.x(), creature.x());
    EXPECT_DOUBLE_EQ(movie.y(), creature.y());
    EXPECT_DOUBLE_EQ(movie.scaleX(), c.scaleX);
  }
}

TEST_F(DisplayDetails, ABiteSwellsTheBiterToFullSizeAndBackAfterAPause) {
  firstTurn();
  engine::DisplayObject& enemy = object("battle/enemy_mc");
  run.scene()->view().playAnimation(Side::enemy, "attack_teeth", true, true);
  const double bitten = run.now();
  struct Case {
    double at;
    double scale;
  };
  // 0.9 to 1 in 0.2 s, held for 0.5 s, back to 0.9 in 0.6 s; the enemy mirrored.
  const Case cases[] = {{0.2, 1}, {0.7, 1}, {1.3, 0.9}, {2, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    ASSERT_TRUE(run.runUntil([&] { return run.now() >= bitten + c.at; }, 3));
    EXPECT_NEAR(enemy.scaleY(), c.scale, 1e-9);
    // The enemy faces the other way through a negative x scale, so the swelling has to keep the
    // sign: -0.9 grows to -1, not to 1.
    EXPECT_NEAR(enemy.scaleX(), -c.scale, 1e-9);
  }
}

TEST_F(DisplayDetails, AFreeRefreshGlowsCyanAndEachHitBringsTheDoerThenTheInterfaceToTheFront) {
  firstTurn();
  run.scene()->useShopItem("random_skills");
  const auto& filters = object("battle/ui/refresh_btn").filters();
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0], engine::Filter(engine::GlowFilter{0x00FFFF, 1, 3, 1}));

  bool hit = false;
  // The flag latches on the player's hit, because the callback also reports hits by the enemy.
  run.engine()->beforeHit = [&](Side who, ActionType&, bool) { hit = hit || who == Side::player; };
  run.driver().tap("battle/ui/skill0");
  ASSERT_TRUE(run.runUntil([&] { return hit; }, 3));
  scenes::BattleScene& scene = *run.scene();
  // Later children are drawn over earlier ones, so the last index is the front: the interface on
  // top, the hitting creature right below it.
  const int top = scene.numChildren() - 1;
  EXPECT_EQ(scene.getChildAt(top)->name(), "ui");
  EXPECT_EQ(scene.getChildAt(top - 1)->name(), "player_mc");
}

TEST_F(DisplayDetails, ThePrefightNamesStayInTheirHalves) {
  run.game().gameVars.showPrefight = true;
  run.tutorialTicket();
  run.showBattle();
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
  // Step 3 begins at 4 s; its names have slid in by 5.3 s and leave then.
  const double started = run.now();
  ASSERT_TRUE(run.runUntil([&] { return run.now() >= started + 5.25; }, 6));
  struct Case {
    const char* path;
    double left;
    double right;
  };
  const Case cases[] = {{"battle/prefight/playername_txt", 0, 400}, {"battle/prefight/enemyname_txt", 400, 800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto& name = static_cast<const engine::TextField&>(object(c.path));
    EXPECT_FALSE(name.text().empty());
    const engine::Rectangle text = name.textBounds();
    // The text's bounds are relative to its field, so the field's own x is added before comparing
    // with the halves of the 800 wide stage.
    EXPECT_GE(name.x() + text.x, c.left);
    EXPECT_LE(name.x() + text.x + text.width, c.right);
  }
  run.shell.screenshot("battle_prefight_names");
  // Confirms that the bounds were read before the names began to leave, since a later reading
  // would measure them on their way out.
  EXPECT_LT(run.now() - started, 5.3 + kFrame);
}
