/*
 * Exercises ParticleManager with a real loop, the generated assets and scripted random draws. The
 * fixture's helpers look systems up by id in the manager's tables and judge their state from three
 * places: the parent container, the juggler and the emitter. Tests start bursts or a background on
 * a container, advance the loop in 1/60 s frames and compare the active list with the display
 * tree. The two can differ: a system exists once per table entry, whereas the active list gains an
 * entry with each start.
 */
#include "particles/ParticleManager.h"

#include "FxAssets.h"
#include "engine/anim/Juggler.h"
#include "engine/core/Random.h"
#include "engine/display/Sprite.h"
#include "model/GameVars.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::ParticleSystem;

namespace {

class ParticleManagerTest : public testing::Test {
protected:
  std::vector<std::string> activeIds() const {
    std::vector<std::string> out;
    for (const auto& e : manager.activeBursts())
      out.push_back(e.id);
    return out;
  }
  // Gives null for an id that is not in the table, so callers that dereference the result must
  // pass a known one.
  std::shared_ptr<ParticleSystem> burst(const std::string& id) const {
    for (const auto& e : manager.burstTable())
      if (e.id == id)
        return e.ps;
    return nullptr;
  }
  std::shared_ptr<ParticleSystem> background(const std::string& id) const {
    for (const auto& e : manager.backgroundTable())
      if (e.id == id)
        return e.ps;
    return nullptr;
  }
  // All three must agree: shown in this container, stepped by the juggler and emitting. down()
  // asks for the opposite of each, so a half-stopped system satisfies neither.
  bool running(const std::shared_ptr<ParticleSystem>& ps, const engine::Sprite& in) {
    return ps->parent() == &in && loop.juggler().contains(ps.get()) && ps->isEmitting();
  }
  bool down(const std::shared_ptr<ParticleSystem>& ps) {
    return !ps->parent() && !loop.juggler().contains(ps.get()) && !ps->isEmitting();
  }
  void seconds(double s) {
    // The frame count is truncated to a whole number; 3 s gives 180 frames.
    for (int i = 0; i < static_cast<int>(s * 60); ++i)
      loop.advance(1.0 / 60);
  }

  engine::MainLoop loop;
  engine::ScriptedRandom random;
  GameVars vars;
  // Built on loop, random and vars, so it is declared after them and destroyed before them. Tests
  // replace random or change vars.quality in place, and the manager works with the new values.
  ParticleManager manager{fx::generatedAssets(), loop.juggler(), random, vars};
  std::shared_ptr<engine::Sprite> scene = std::make_shared<engine::Sprite>();
};

TEST_F(ParticleManagerTest, BuildsEverySystemOfBothTablesOnce) {
  ASSERT_EQ(manager.backgroundTable().size(), 13u);
  ASSERT_EQ(manager.burstTable().size(), 41u);
  EXPECT_EQ(manager.backgroundTable().front().id, "lightbugs");
  EXPECT_EQ(manager.backgroundTable().back().id, "waterfall");
  EXPECT_EQ(manager.burstTable().front().id, "bigspark00");
  EXPECT_EQ(manager.burstTable().back().id, "poisonscull_mod");
  for (const auto* table : {&manager.backgroundTable(), &manager.burstTable()})
    for (const auto& e : *table)
      EXPECT_NE(e.ps, nullptr) << e.id;
  EXPECT_NE(burst("small_fire1"), burst("small_fire2")) << "three fires from one configuration";
  EXPECT_NE(background("poison"), nullptr);
}

TEST_F(ParticleManagerTest, RecipesStartTheirPartsInOrderWithOneDrawPerRequest) {
  struct Case {
    const char* recipe;
    std::vector<double> draws;
    std::vector<std::string> started;
  };
  // The rows pin the thresholds. For hit, 0.5 still gives the sparks and 0.51 the splashes; for
  // magic_burst, 0.33, 0.66 and 0.67 fall in the first, second and third range. Recipes with a
  // choice use up two draws and the others one, and lightbugs uses one although it starts no
  // burst.
  const Case cases[] = {
      {"hit", {0.5, 0}, {"bigspark00", "bigspark01", "bigspark02", "bigspark03"}},
      {"hit", {0.51, 0}, {"kicksplash00", "kicksplash01", "kicksplash02"}},
      {"magic_burst", {0.67, 0}, {"magic_light"}},
      {"magic_burst", {0.66, 0}, {"star_light"}},
      {"magic_burst", {0.33, 0}, {"star_magic"}},
      {"crit_left",
       {0},
       {"particle_blood_element_0left", "particle_blood_element_1", "particle_blood_element_2",
        "particle_blood_element_3left", "particle_blood_element_4"}},
      {"hit_inside", {0}, {"kicksplash001", "kicksplash02"}},
      {"hit_megasun", {0}, {"megaStun1", "megaStun2", "megaStun3"}},
      {"smoke_lab", {0}, {"smokelab_capsule", "smokelab_capsule2"}},
      {"poison", {0}, {"poisonscull"}},
      {"lightbugs", {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    // Clears the parts of the previous row, which would otherwise show up in activeIds() and shift
    // the child indices.
    manager.stopAllParticleSystems();
    random = engine::ScriptedRandom(c.draws);
    manager.addBurstParticle(*scene, c.recipe, 120, 80);
    EXPECT_EQ(activeIds(), c.started);
    EXPECT_EQ(random.remaining(), 0u);
    for (int i = 0; i < static_cast<int>(c.started.size()); ++i)
      EXPECT_EQ(scene->getChildAt(i).get(), burst(c.started[i]).get()) << "a later part lies above an earlier one";
  }
}

TEST_F(ParticleManagerTest, RecipePartsTakeTheirOwnTimeOrTheCallers) {
  random = engine::ScriptedRandom{0, 0};
  manager.addBurstParticle(*scene, "smoke_lab", 100, 200, 3);
  manager.addBurstParticle(*scene, "hit_electric", 100, 200, 3);
  // Sixty frames are past electric_spark4's own 0.12 s but short of the 3 s passed in, which
  // smokelab_capsule adopts.
  seconds(1);
  EXPECT_TRUE(burst("smokelab_capsule")->isEmitting()) << "T = 3 s";
  EXPECT_FALSE(burst("electric_spark4")->isEmitting()) << "its own 0.12 s";
  EXPECT_EQ(burst("smokelab_capsule2")->emitterX(), 100);
  EXPECT_EQ(burst("smokelab_capsule2")->emitterY(), 200);
}

TEST_F(ParticleManagerTest, QualityGatesBackgroundsAndBursts) {
  struct Case {
    int quality;
    bool background;
    bool bursts;
  };
  // Quality 3 allows both kinds, 2 drops the background and 1 drops the bursts too. The count of 2
  // below is kicksplash02 plus the single part of poison.
  const Case cases[] = {{3, true, true}, {2, false, true}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    manager.stopAllParticleSystems();
    vars.quality = c.quality;
    random = engine::ScriptedRandom{0};
    manager.startBgParticleSystem(*scene, "rain");
    manager.addBParticle(*scene, "kicksplash02");
    manager.addBurstParticle(*scene, "poison");
    EXPECT_EQ(running(background("rain"), *scene), c.background);
    EXPECT_EQ(running(burst("kicksplash02"), *scene), c.bursts);
    EXPECT_EQ(running(burst("poisonscull"), *scene), c.bursts);
    EXPECT_EQ(manager.activeBursts().size(), c.bursts ? 2u : 0u);
  }
}

TEST_F(ParticleManagerTest, BackgroundAskedAtLowQualityIsReplayedFromTheCache) {
  manager.startBgParticleSystemFromCache();
  EXPECT_EQ(scene->numChildren(), 0) << "nothing remembered yet";
  vars.quality = 2;
  // At quality 2 the request shows nothing but is remembered together with its container, so the
  // replay at quality 3 needs no arguments.
  manager.startBgParticleSystem(*scene, "winddust");
  EXPECT_EQ(scene->numChildren(), 0);
  vars.quality = 3;
  manager.startBgParticleSystemFromCache();
  const auto wind = background("winddust");
  EXPECT_TRUE(running(wind, *scene));
  EXPECT_EQ(wind->emitterX(), -200);
  EXPECT_EQ(wind->emitterY(), 150);
  EXPECT_EQ(manager.backgroundSystem(), wind);
  seconds(30);
  EXPECT_TRUE(running(wind, *scene)) << "a background runs without end";
}

TEST_F(ParticleManagerTest, OneBackgroundAtATimeAndAnUnknownIdStopsIt) {
  manager.startBgParticleSystem(*scene, "rain");
  manager.startBgParticleSystem(*scene, "waterfall");
  EXPECT_TRUE(down(background("rain")));
  EXPECT_TRUE(running(background("waterfall"), *scene));
  EXPECT_EQ(background("waterfall")->emitterX(), 740);
  // An id that is not in the table still ends the running background and puts nothing in its
  // place.
  manager.startBgParticleSystem(*scene, "volcano");
  EXPECT_TRUE(down(background("waterfall")));
  EXPECT_EQ(scene->numChildren(), 0);
}

TEST_F(ParticleManagerTest, BurstStartedTwiceIsOneSystemWithTwoEntriesBothRemovedOnCompletion) {
  manager.addBParticle(*scene, "romb_spark", 10, 20);
  // Finds the same system in the table as the first call, hence one child but two active entries.
  // Its completion has to remove both, or the list would keep an entry for a system that is down.
  manager.addBParticle(*scene, "romb_spark", 30, 40);
  const auto spark = burst("romb_spark");
  EXPECT_EQ(activeIds(), (std::vector<std::string>{"romb_spark", "romb_spark"}));
  EXPECT_EQ(scene->numChildren(), 1);
  EXPECT_EQ(spark->emitterX(), 30) << "re-aimed to the second point";
  seconds(3);
  EXPECT_TRUE(manager.activeBursts().empty());
  EXPECT_TRUE(down(spark));
}

TEST_F(ParticleManagerTest, SameRecipeAtTwoPointsReaimsItsSystems) {
  random = engine::ScriptedRandom{0, 0};
  manager.addBurstParticle(*scene, "crit_center", 100, 100);
  // crit_center has five parts, so two requests leave five children and ten active entries.
  manager.addBurstParticle(*scene, "crit_center", 500, 300);
  EXPECT_EQ(scene->numChildren(), 5);
  EXPECT_EQ(manager.activeBursts().size(), 10u);
  for (const auto& child : scene->children()) {
    // The cast holds because the test puts nothing but particle systems into scene.
    const auto* ps = static_cast<const ParticleSystem*>(child.get());
    EXPECT_EQ(ps->emitterX(), 500);
    EXPECT_EQ(ps->emitterY(), 300);
  }
}

TEST_F(ParticleManagerTest, StopSomeOtherPSHandlesTheFirstEntryOnly) {
  manager.addBParticle(*scene, "poisonscull_mod", 400, 300, ParticleSystem::kEndless);
  manager.addBParticle(*scene, "kicksplash02", 0, 0, ParticleSystem::kEndless);
  manager.addBParticle(*scene, "poisonscull_mod", 400, 300, ParticleSystem::kEndless);
  // The two poisonscull_mod entries share one system. The call removes the first entry and takes
  // the system down, so the second entry stays listed with nothing running behind it.
  manager.stopSomeOtherPS("poisonscull_mod");
  EXPECT_EQ(activeIds(), (std::vector<std::string>{"kicksplash02", "poisonscull_mod"}));
  EXPECT_TRUE(down(burst("poisonscull_mod")));
  // star_light is a known burst that is not active, so the list stays as it was.
  manager.stopSomeOtherPS("star_light");
  EXPECT_EQ(manager.activeBursts().size(), 2u);
}

TEST_F(ParticleManagerTest, EndlessFiresBurnUntilEverythingStops) {
  random = engine::ScriptedRandom{0, 0};
  // The large duration outlasts the ten seconds run here; stopAllParticleSystems() is what ends
  // the fires.
  manager.addBurstParticle(*scene, "redfire", 50, 50, 999999);
  manager.addBurstParticle(*scene, "bluefire", 80, 50, 999999);
  manager.startBgParticleSystem(*scene, "snow");
  seconds(10);
  EXPECT_TRUE(running(burst("red_fire"), *scene));
  EXPECT_TRUE(running(burst("blue_fire"), *scene));
  manager.stopAllParticleSystems();
  EXPECT_TRUE(down(burst("red_fire")));
  EXPECT_TRUE(down(burst("blue_fire")));
  EXPECT_TRUE(down(background("snow")));
  EXPECT_TRUE(manager.activeBursts().empty());
  manager.startBgParticleSystemFromCache();
  EXPECT_TRUE(running(background("snow"), *scene)) << "the last background request stays remembered";
}

TEST_F(ParticleManagerTest, SystemsMoveBetweenContainers) {
  const auto other = std::make_shared<engine::Sprite>();
  manager.addBParticle(*scene, "star_light");
  // A display object has one parent, so starting the same system in other takes it out of scene.
  manager.addBParticle(*other, "star_light");
  EXPECT_EQ(scene->numChildren(), 0);
  EXPECT_TRUE(running(burst("star_light"), *other));
}

TEST_F(ParticleManagerTest, CacheOfADisposedContainerShowsNothing) {
  manager.startBgParticleSystem(*scene, "dust");
  manager.stopBgParticleSystem();
  EXPECT_TRUE(down(background("dust")));
  // Drops the test's reference to the container while the manager still remembers the request. The
  // replay has to cope with a container that is gone.
  scene.reset();
  manager.startBgParticleSystemFromCache();
  EXPECT_TRUE(down(background("dust")));
}

TEST(ParticleManagerLifetime, ManagerThatIsGoneLeavesNothingOnTheClock) {
  engine::MainLoop loop;
  engine::ScriptedRandom random;
  GameVars vars;
  auto scene = std::make_shared<engine::Sprite>();
  auto manager = std::make_unique<ParticleManager>(fx::generatedAssets(), loop.juggler(), random, vars);
  manager->addBParticle(*scene, "red_fire", 0, 0, ParticleSystem::kEndless);
  manager->startBgParticleSystem(*scene, "rain");
  // The manager goes first while scene and loop live on, so it has to take its systems out of
  // both. The frame at the end would step a system left in the juggler.
  manager.reset();
  EXPECT_EQ(scene->numChildren(), 0);
  loop.advance(1.0 / 60);
}

} // namespace
