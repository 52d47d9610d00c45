/*
 * Tests particle emission from an XML configuration to the quads that reach the screen. config()
 * builds a document from a fixed base plus overrides, ParticleSystem::fromXml turns it into a
 * system, and Emitter steps that system by hand and counts its complete signals. For geometry,
 * Collect takes the renderer's place and keeps the corners the system writes; the last test
 * renders through SoftwareTarget instead. The base allows 10 particles with a life of 0.5 s, no
 * speed and no end of emission, and the timings in the tests rest on these values.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/render/SoftwareTarget.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <pugixml.hpp>
#include <string>
#include <vector>

using engine::ParticleConfig;
using engine::ParticleSystem;

namespace {

// A configuration in the designer's element set; `extra` elements override or add to the base.
std::unique_ptr<pugi::xml_document> config(const std::string& extra = "") {
  // The first of two same-named elements counts, so the extra ones go first.
  const std::string xml = "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n" + extra + R"(
  <texture name="dot.png"/>
  <maxParticles value="10"/>
  <particleLifeSpan value="0.5"/>
  <particleLifespanVariance value="0"/>
  <speed value="0"/>
  <startParticleSize value="8"/>
  <finishParticleSize value="8"/>
  <duration value="-1"/>
</particleEmitterConfig>)";
  // Held by pointer because a pugi::xml_document cannot be copied.
  auto doc = std::make_unique<pugi::xml_document>();
  if (!doc->load_string(xml.c_str()))
    throw std::runtime_error("bad test XML");
  return doc;
}

// Opaque white, 4 by 4 pixels of four bytes each, so the texture does not alter a particle's own
// colour.
std::shared_ptr<engine::Texture> dot() {
  return engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
}

// Takes a system's quads as drawn at the origin of the screen, four corners a quad.
struct Collect : engine::MeshSink {
  std::vector<engine::ScreenVertex> corners;
  // Leaves points where they are unless a test sets it.
  engine::Matrix matrix;
  std::size_t size() const { return corners.size() / 4; }
  const engine::ScreenVertex* quad(std::size_t n) const { return &corners[4 * n]; }
  void add(const engine::QuadMesh&) override { ADD_FAILURE() << "particles are written on screen"; }
  const engine::Matrix& toScreen() const override { return matrix; }
  double alpha() const override { return 1; }
  double contentScale() const override { return 1; }
  // Hands out room for four corners a quad, which the system fills after the call. The pointer
  // lasts until the next resize, and a second call would hand out the same storage from its start.
  engine::ScreenVertex* quadsOnScreen(const engine::TextureData& texture, bool, int count) override {
    EXPECT_FALSE(texture.released);
    corners.resize(4 * static_cast<std::size_t>(count));
    return corners.data();
  }
};

// Advances in 1/60 s frames and counts completions.
struct Emitter {
  std::shared_ptr<ParticleSystem> ps;
  int completions = 0;
  explicit Emitter(std::shared_ptr<ParticleSystem> system) : ps(std::move(system)) {
    // The callback holds this, so an Emitter must stay where it was built; a copy's completions
    // would be counted in the original.
    ps->complete.connect([this] { ++completions; });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      ps->advanceTime(1.0 / 60);
  }
};

TEST(ParticleConfig, ReadsTheDesignerElements) {
  // maxParticles, lifespan and duration come from the base; the other values checked below are set
  // here.
  const auto doc = config(R"(<sourcePosition x="12" y="-4"/>
  <sourcePositionVariance x="30" y="5"/>
  <gravity x="1" y="250"/>
  <angle value="270"/>
  <startColor red="1" green="0.5" blue="0.25" alpha="0.75"/>
  <FinishParticleSizeVariance value="4"/>
  <emitterType value="1"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>)");
  const ParticleConfig c = ParticleConfig::fromXml(*doc);
  EXPECT_EQ(c.maxParticles, 10);
  EXPECT_EQ(c.lifespan, 0.5);
  EXPECT_EQ(c.sourceX, 12);
  EXPECT_EQ(c.sourceY, -4);
  EXPECT_EQ(c.sourceVarianceX, 30);
  EXPECT_EQ(c.gravityY, 250);
  EXPECT_EQ(c.angle, 270);
  EXPECT_EQ(c.startColor.green, 0.5);
  EXPECT_EQ(c.startColor.alpha, 0.75);
  EXPECT_EQ(c.finishSizeVariance, 4) << "the designer's capitalised name";
  EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Radial);
  EXPECT_TRUE(c.additive());
  EXPECT_EQ(c.duration, -1);

  // A document with another root element is refused rather than read as a set of defaults.
  pugi::xml_document other;
  other.load_string("<emitter/>");
  EXPECT_THROW(ParticleConfig::fromXml(other), std::runtime_error);
}

TEST(ParticleSystem, BlendsAdditivelyWhereTheConfigurationSays) {
  engine::Random random;
  struct Case {
    const char* blend;
    engine::BlendMode mode;
  };
  // Destination factor 1 means adding; 771 and a missing element both give normal blending.
  const Case cases[] = {{R"(<blendFuncDestination value="1"/>)", engine::BlendMode::Add},
                        {R"(<blendFuncDestination value="771"/>)", engine::BlendMode::Normal},
                        {"", engine::BlendMode::Normal}};
  for (const Case& c : cases)
    EXPECT_EQ(ParticleSystem::fromXml(*config(c.blend), dot(), random)->blendMode(), c.mode) << c.blend;
  EXPECT_THROW(ParticleSystem::fromXml(*config(), nullptr, random), std::invalid_argument);
}

TEST(ParticleSystem, TimedStartCompletesOnceAfterTheLastParticleDied) {
  engine::Random random;
  Emitter run(ParticleSystem::fromXml(*config(), dot(), random));
  run.ps->start(0.2);
  // Six frames are 0.1 s, and the nine that follow bring it to 0.25 s. The last particle is born
  // by about 0.2 s and dead by about 0.7 s, well inside the final 60 frames.
  run.frames(6);
  EXPECT_TRUE(run.ps->isEmitting());
  EXPECT_GT(run.ps->numParticles(), 0);
  run.frames(9);
  EXPECT_FALSE(run.ps->isEmitting()) << "0.25 s in, the emission of 0.2 s is over";
  EXPECT_GT(run.ps->numParticles(), 0) << "but particles live 0.5 s";
  EXPECT_EQ(run.completions, 0);
  run.frames(60);
  EXPECT_EQ(run.ps->numParticles(), 0);
  EXPECT_EQ(run.completions, 1) << "exactly once";
}

TEST(ParticleSystem, EndlessStartNeverCompletesAndKeepsToItsMaximum) {
  engine::Random random;
  Emitter run(ParticleSystem::fromXml(*config(), dot(), random));
  run.ps->start(ParticleSystem::kEndless);
  // The bound is checked after each second, so a pool that creeps upwards is caught along the way.
  for (int second = 0; second < 20; ++second) {
    run.frames(60);
    EXPECT_LE(run.ps->numParticles(), 10);
  }
  EXPECT_TRUE(run.ps->isEmitting());
  EXPECT_EQ(run.completions, 0);
  EXPECT_GE(run.ps->numParticles(), 8) << "a full emitter keeps its pool near the maximum";
}

TEST(ParticleSystem, RestartStartsTheEmissionTimeOver) {
  engine::Random random;
  Emitter run(ParticleSystem::fromXml(*config(), dot(), random));
  run.ps->start(0.2);
  run.frames(9);
  // At this second start 0.15 s have passed. After nine more frames the total is 0.3 s, beyond one
  // emission of 0.2 s, so the system still emits because its clock went back to zero. The
  // overtaken first start gives no completion of its own.
  run.ps->start(0.2);
  run.frames(9);
  EXPECT_TRUE(run.ps->isEmitting());
  run.frames(60);
  EXPECT_EQ(run.completions, 1);
  run.ps->start(0.1);
  run.frames(60);
  EXPECT_EQ(run.completions, 2) << "every start completes once";
}

TEST(ParticleSystem, StopEndsTheEmissionAndCanClearTheParticles) {
  engine::Random random;
  Emitter run(ParticleSystem::fromXml(*config(), dot(), random));
  run.ps->start();
  run.frames(30);
  const int living = run.ps->numParticles();
  // A plain stop() leaves the living particles to run out their life; stop(true) further down
  // removes them at once.
  run.ps->stop();
  EXPECT_FALSE(run.ps->isEmitting());
  EXPECT_EQ(run.ps->numParticles(), living);
  run.ps->start();
  run.frames(30);
  run.ps->stop(true);
  EXPECT_EQ(run.ps->numParticles(), 0);
}

TEST(ParticleSystem, MovesInScreenSpaceFromTheEmitter) {
  struct Case {
    const char* rule;
    std::string extra;
    double dx, dy; // the sign expected of the move, 0 for none
  };
  const Case cases[] = {
      {"angle 0 goes right", R"(<speed value="100"/><angle value="0"/>)", 1, 0},
      {"angle 90 goes down", R"(<speed value="100"/><angle value="90"/>)", 0, 1},
      {"angle 270 goes up", R"(<speed value="100"/><angle value="270"/>)", 0, -1},
      {"gravity pulls down", R"(<gravity x="0" y="300"/>)", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    engine::Random random;
    Emitter run(ParticleSystem::fromXml(*config(c.extra), dot(), random));
    run.ps->setEmitterX(100);
    run.ps->setEmitterY(200);
    // An emission one frame long, advanced by one frame, gives exactly one particle, which the
    // ASSERT below depends on. After 20 more frames it is at most 0.35 s old and so still lives.
    run.ps->start(1.0 / 60);
    run.frames(1);
    run.ps->stop();
    run.frames(20);
    Collect sink;
    run.ps->drawQuads(sink);
    ASSERT_EQ(sink.size(), 1u);
    const engine::ScreenVertex* v = sink.quad(0);
    // Corners 0 and 3 are opposite, so their mean is the centre, taken here relative to the
    // emitter at (100, 200). At speed 100, 20 frames carry it about 33 pixels; a gravity of 300
    // moves it about 17.
    const double cx = (v[0].x + v[3].x) / 2 - 100, cy = (v[0].y + v[3].y) / 2 - 200;
    EXPECT_NEAR(v[3].x - v[0].x, 8, 1e-3) << "a particle is drawn at its size";
    // The two checks on an axis cover three outcomes: where the expected sign is 0, the offset has
    // to stay within one pixel.
    EXPECT_EQ(cx > 1, c.dx > 0);
    EXPECT_EQ(cx < -1, c.dx < 0);
    EXPECT_EQ(cy > 1, c.dy > 0);
    EXPECT_EQ(cy < -1, c.dy < 0);
  }
}

TEST(ParticleSystem, RadialEmitterCirclesAtItsRadius) {
  engine::Random random;
  // Equal maximum and minimum radius keep the distance constant over a particle's life, so
  // particles of any age can be checked against 50.
  Emitter run(ParticleSystem::fromXml(*config(R"(<emitterType value="1"/><maxRadius value="50"/><minRadius value="50"/>
    <rotatePerSecond value="90"/>)"),
                                      dot(), random));
  run.ps->start();
  run.frames(20);
  Collect sink;
  run.ps->drawQuads(sink);
  ASSERT_GT(sink.size(), 0u);
  for (std::size_t n = 0; n < sink.size(); ++n) {
    const engine::ScreenVertex* q = sink.quad(n);
    // The emitter was left at its default position, so the distance from the origin is the radius.
    const double cx = (q[0].x + q[3].x) / 2, cy = (q[0].y + q[3].y) / 2;
    EXPECT_NEAR(std::hypot(cx, cy), 50, 1e-3);
  }
}

// Each corner is the particle's centre plus its half size turned by its rotation, then carried by the transform
// to the screen.
TEST(ParticleSystem, ATurnedParticleIsItsBoxTurnedAndCarriedToTheScreen) {
  struct Case {
    const char* rule;
    double degrees;
    engine::Matrix matrix;
  };
  const Case cases[] = {
      {"unturned, in place", 0, {}},
      {"unturned, scaled and moved", 0, {2, 0, 0, 3, 10, 20}},
      {"turned, in place", 30, {}},
      {"turned under a turned and stretched transform", 30, {0.8, 0.6, -1.2, 1.6, -5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    engine::Random random;
    // The same angle at start and end keeps the particle from turning while it lives, so its age
    // does not matter.
    const std::string turn = std::to_string(c.degrees);
    Emitter run(ParticleSystem::fromXml(
        *config("<rotationStart value=\"" + turn + "\"/><rotationEnd value=\"" + turn + "\"/>"), dot(), random));
    run.ps->setEmitterX(40);
    run.ps->setEmitterY(30);
    run.ps->start(1.0 / 60);
    run.frames(1);
    Collect sink;
    sink.matrix = c.matrix;
    run.ps->drawQuads(sink);
    ASSERT_EQ(sink.size(), 1u);
    const double turned = c.degrees * std::numbers::pi / 180, half = 4;
    const double dx[] = {-half, half, -half, half}, dy[] = {-half, -half, half, half};
    for (int i = 0; i < 4; ++i) {
      // For 30 degrees and corner 0, offset (-4, -4), x = 40 - 3.464 + 2 = 38.536 and y = 30 - 2 -
      // 3.464 = 24.536 before the transform. In the scaled case corner 0 is (36, 26), carried to
      // (2 * 36 + 10, 3 * 26 + 20) = (82, 98).
      const engine::Point local{40 + dx[i] * std::cos(turned) - dy[i] * std::sin(turned),
                                30 + dx[i] * std::sin(turned) + dy[i] * std::cos(turned)};
      const engine::Point expected = c.matrix.apply(local);
      EXPECT_NEAR(sink.quad(0)[i].x, expected.x, 1e-3) << "corner " << i;
      EXPECT_NEAR(sink.quad(0)[i].y, expected.y, 1e-3) << "corner " << i;
    }
  }
}

TEST(ParticleSystem, DrawsItsParticlesInOneAdditiveBatchOfItsTexture) {
  engine::Random random;
  // With no speed the particles sit on top of one another at (100, 100), shrinking from 20 towards
  // 8 pixels, so the pixel at (5, 5) stays background.
  auto ps = ParticleSystem::fromXml(*config(R"(<startParticleSize value="20"/>
    <startColor red="1" green="0" blue="0" alpha="1"/><finishColor red="1" green="0" blue="0" alpha="1"/>
    <blendFuncDestination value="1"/>)"),
                                    dot(), random);
  auto stage = std::make_shared<engine::Stage>(200, 200, 0x000040);
  stage->addChild(ps);
  ps->setEmitterX(100);
  ps->setEmitterY(100);
  ps->start();
  for (int i = 0; i < 20; ++i)
    ps->advanceTime(1.0 / 60);
  ASSERT_GT(ps->numParticles(), 1);
  engine::SoftwareTarget target(200, 200);
  target.render(*stage);
  EXPECT_EQ(target.renderer().stats().batches, 1);
  EXPECT_EQ(target.renderer().stats().quads, ps->numParticles());
  // pixel() has red in the top byte and blue in bits 8 to 15. Opaque red drawn normally would
  // cover the blue of the stage; adding leaves 0x40 there.
  EXPECT_EQ(target.pixel(100, 100) >> 24, 0xFFu) << "red drawn where the particles sit";
  EXPECT_EQ(target.pixel(100, 100) >> 8 & 0xFF, 0x40u) << "added to the blue of the stage";
  EXPECT_EQ(target.pixel(5, 5) >> 24, 0u);
}

} // namespace
