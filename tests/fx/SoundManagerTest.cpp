/*
 * Checks which sounds SoundManager and its MSound objects start, at what volume, and when they
 * fade or stop. Most tests run on RecordingBackend, which logs calls: a test makes a request,
 * moves the fade timers on with tick() and reads the log through played(), setVolumes() or
 * soundingVolumes(). Scripted draws fix the choice among variants, and vars.music and vars.sound
 * are the settings being switched. init() gives the manager its assets and comes before the
 * requests. One test plays the ids through the SDL mixer backend with the generated assets.
 */
#include "sound/SoundManager.h"

#include "FxAssets.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "model/GameVars.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::RecordingBackend;
using Kind = RecordingBackend::Kind;

namespace {

class SoundManagerTest : public testing::Test {
protected:
  void SetUp() override { manager.init(fx::generatedAssets()); }

  // Runs the 40 ms fade timers for `ticks` ticks.
  void tick(int ticks) {
    for (int i = 0; i < ticks; ++i)
      loop.advance(0.04);
  }
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const auto& call : audio.calls())
      if (call.kind == Kind::Play)
        out.push_back(call.sound);
    return out;
  }
  // The volumes of the playbacks that still sound, in the order they started.
  std::vector<double> soundingVolumes() const {
    std::vector<double> out;
    // A refused playback has no channel, so that is checked before the channel is used. The volume
    // is the present one on the backend, not the one logged at the start.
    for (const auto& call : audio.calls())
      if (call.kind == Kind::Play && call.channel && audio.isPlaying(*call.channel))
        out.push_back(audio.volume(*call.channel));
    return out;
  }
  std::vector<double> setVolumes() const {
    std::vector<double> out;
    for (const auto& call : audio.calls())
      if (call.kind == Kind::SetVolume)
        out.push_back(call.volume);
    return out;
  }

  // Keeps the "playSound: " lines out of the test output.
  engine::TraceCapture quiet;
  engine::MainLoop loop;
  RecordingBackend audio;
  engine::ScriptedRandom random;
  GameVars vars;
  // Works with the backend, draws, settings and loop above, so it is declared after them and
  // destroyed first.
  SoundManager manager{audio, random, vars, loop};
};

TEST_F(SoundManagerTest, MusicFadesInByStepsAndEndsExactlyAtItsVolume) {
  struct Case {
    const char* id;
    std::vector<double> draws;
    const char* asset;
    double target;
  };
  const Case cases[] = {{"menu", {}, "menu_snd", 0.5}, {"battle", {0.5}, "battle2_snd", 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Ends the previous row's music. clear() then drops the calls this makes, so the log holds the
    // new fade alone.
    manager.stopBgSound();
    audio.clear();
    random = engine::ScriptedRandom(c.draws);
    manager.playSound(c.id);
    ASSERT_EQ(played().back(), c.asset);
    EXPECT_EQ(audio.calls().back().loops, 9999);
    EXPECT_EQ(audio.calls().back().volume, 0) << "a fade-in starts silent";
    // At 0.05 a tick the fade to 0.5 takes about ten ticks and the one to 0.4 about eight, so 20
    // are enough for both.
    tick(20);
    const std::vector<double> steps = setVolumes();
    ASSERT_FALSE(steps.empty());
    // The last step is left out because it is compared exactly below, not within a tolerance.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
      EXPECT_NEAR(steps[i], 0.05 * static_cast<double>(i + 1), 1e-9);
    EXPECT_EQ(steps.back(), c.target) << "the last tick lands on the target exactly";
    EXPECT_EQ(manager.sound(c.asset)->currentVolume(), c.target);
    EXPECT_EQ(manager.currentPlayingBg, c.id);
  }
}

TEST_F(SoundManagerTest, MenuAskedAgainKeepsItsTrackRunning) {
  manager.playSound("menu");
  tick(20);
  audio.clear();
  // Unlike battle, a second request for menu makes no backend call: no restart and no new fade.
  manager.playSound("menu");
  tick(20);
  EXPECT_TRUE(audio.calls().empty());
}

TEST_F(SoundManagerTest, BattleAlwaysStartsAPickFromItsBeginning) {
  // Both draws lie below one third and so choose battle1_snd, which puts a restart of the same
  // track to the test.
  random = engine::ScriptedRandom{0.1, 0.2};
  manager.playSound("battle");
  tick(20);
  audio.clear();
  manager.playSound("battle");
  EXPECT_EQ(played().back(), "battle1_snd") << "the same pick starts again";
  EXPECT_EQ(audio.calls().back().volume, 0);
  tick(20);
  // The earlier playback has to be stopped, or a second volume would be listed.
  EXPECT_EQ(soundingVolumes(), (std::vector<double>{0.4})) << "one audible battle track";
  EXPECT_EQ(random.remaining(), 0u);
}

TEST_F(SoundManagerTest, BattleTrackIsPickedUniformlyByTheDraw) {
  struct Case {
    double draw;
    const char* asset;
  };
  // Three tracks share the range evenly: 0.34 * 3 = 1.02 gives the second, 0.6666 * 3 = 1.9998
  // still the second, and 0.999 * 3 = 2.997 the third.
  const Case cases[] = {{0, "battle1_snd"}, {0.34, "battle2_snd"}, {0.6666, "battle2_snd"}, {0.999, "battle3_snd"}};
  for (const Case& c : cases) {
    random.push(c.draw);
    manager.playSound("battle");
    EXPECT_EQ(played().back(), c.asset) << c.draw;
  }
}

TEST_F(SoundManagerTest, StopBgSoundSilencesTheMusicAtOnce) {
  manager.playSound("menu");
  tick(20);
  manager.stopBgSound();
  EXPECT_EQ(manager.currentPlayingBg, "");
  // Holds for a playback that was stopped, which is not listed, and for one that runs on at volume
  // zero.
  for (double v : soundingVolumes())
    EXPECT_EQ(v, 0);
  audio.clear();
  tick(50);
  EXPECT_TRUE(audio.calls().empty()) << "no fade runs after the stop";
}

TEST_F(SoundManagerTest, MusicAskedWhileOffIsHeardOnlyWhenSwitchedOn) {
  vars.music = false;
  manager.playSound("menu");
  // The request is remembered although nothing sounds; updateSounds() later starts the track from
  // it.
  EXPECT_EQ(manager.currentPlayingBg, "menu");
  EXPECT_TRUE(played().empty());
  vars.music = true;
  manager.updateSounds();
  EXPECT_EQ(played(), (std::vector<std::string>{"menu_snd"}));
  tick(20);
  EXPECT_EQ(soundingVolumes(), (std::vector<double>{0.5}));
}

TEST_F(SoundManagerTest, TemporaryMuteEndsOnlyWhileMusicIsWanted) {
  manager.playSound("menu");
  tick(20);
  manager.handleSounds(true);
  EXPECT_TRUE(soundingVolumes().empty()) << "muting silences at once";
  manager.handleSounds(false);
  tick(20);
  EXPECT_EQ(soundingVolumes(), (std::vector<double>{0.5})) << "the track starts again with a fade-in";

  // With the music stopped there is no track to bring back, so ending the mute starts nothing. A
  // later request still has to be heard.
  manager.stopBgSound();
  manager.handleSounds(true);
  manager.handleSounds(false);
  tick(20);
  EXPECT_TRUE(soundingVolumes().empty()) << "no music wanted: the channel stays muted";
  manager.playSound("menu");
  tick(20);
  EXPECT_EQ(soundingVolumes(), (std::vector<double>{0.5}));
}

TEST_F(SoundManagerTest, EndOfTemporaryMuteWithMusicOffChangesNothing) {
  vars.music = false;
  manager.playSound("menu");
  manager.handleSounds(true);
  // Drops whatever muting logged, so the check covers the end of the mute alone.
  audio.clear();
  manager.handleSounds(false);
  tick(20);
  EXPECT_TRUE(audio.calls().empty());
}

TEST_F(SoundManagerTest, EffectsOverlapAndFollowOnlyTheSoundSetting) {
  manager.playSound("menu");
  tick(20);
  manager.playSound("click");
  manager.playSound("click");
  EXPECT_EQ(soundingVolumes(), (std::vector<double>{0.5, 1, 1})) << "both clicks sound over the music";

  audio.clear();
  vars.sound = false;
  // Meant for roar, the one id in the list that picks among variants. The draw is taken even with
  // sound off, so the sequence of random numbers does not depend on the setting.
  random.push(0.5);
  for (const char* id : {"click", "intro", "prefight", "roar", "arm6", "nothing"})
    manager.playSound(id);
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(random.remaining(), 0u) << "a family still draws its variant";

  vars.sound = true;
  vars.music = false;
  manager.updateSounds();
  manager.playSound("prefight");
  manager.playSound("coin");
  EXPECT_EQ(played(), (std::vector<std::string>{"prefight_snd", "coin_sfx"}));
  // The call before coin's is prefight, which plays at 0.8 instead of full volume.
  EXPECT_EQ(audio.calls().at(audio.calls().size() - 2).volume, 0.8);
}

TEST_F(SoundManagerTest, FamiliesPickAVariantAndNumberedIdsPlayThemselves) {
  struct Case {
    const char* id;
    std::vector<double> draws;
    const char* asset;
  };
  // The variant is the whole part of draw times family size, plus one. roar has nine, so 0.5 * 9 =
  // 4.5 gives roar5; arm has six, so 0.99 * 6 = 5.94 gives arm6. Ids that carry a number take no
  // draw.
  const Case cases[] = {
      {"roar", {0}, "roar1_sfx"},          {"roar", {0.5}, "roar5_sfx"},     {"roar", {0.9999}, "roar9_sfx"},
      {"arm", {0.99}, "arm6_sfx"},         {"leg", {0.12}, "leg2_sfx"},      {"crit", {0.2}, "crit2_sfx"},
      {"electro", {0.75}, "electro4_sfx"}, {"arm6", {}, "arm6_sfx"},         {"yourTurn2", {}, "yourTurn2_sfx"},
      {"intro", {}, "intro_snd"},          {"prefight", {}, "prefight_snd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    random = engine::ScriptedRandom(c.draws);
    manager.playSound(c.id);
    EXPECT_EQ(played().back(), c.asset);
    EXPECT_EQ(audio.calls().back().loops, 0);
    EXPECT_EQ(random.remaining(), 0u);
  }
}

TEST_F(SoundManagerTest, StingersLeaveTheMusicAlone) {
  manager.playSound("menu");
  tick(20);
  manager.playSound("intro");
  EXPECT_EQ(soundingVolumes(), (std::vector<double>{0.5, 1}));
  EXPECT_EQ(manager.currentPlayingBg, "menu");
}

TEST_F(SoundManagerTest, EveryRequestIsTraced) {
  // This inner capture receives the line while the fixture's own capture is still open.
  engine::TraceCapture capture;
  manager.playSound("click");
  EXPECT_EQ(capture.lines().front(), "playSound: click");
}

TEST_F(SoundManagerTest, PlaybackWithoutAChannelGoesUnheardAndItsFadeSkipsIt) {
  // The Play call is logged without a channel, and the fade then has nothing to set a volume on,
  // so the log stays at one call. The sound's own volume still climbs to 0.5.
  audio.refuseNext(1);
  manager.playSound("menu");
  tick(20);
  ASSERT_EQ(audio.calls().size(), 1u);
  EXPECT_EQ(audio.calls().front().channel, std::nullopt);
  EXPECT_EQ(manager.sound("menu_snd")->currentVolume(), 0.5);
}

TEST(MSound, FadeOutLowersToZeroThenStops) {
  engine::MainLoop loop;
  RecordingBackend audio;
  MSound sound(audio, fx::generatedAssets().getSound("menu_snd"), 9999, 0.333, loop);
  EXPECT_EQ(sound.volume(), 0.33) << "kept to hundredths";
  sound.play();
  const auto channel = *sound.lastChannel();
  EXPECT_EQ(audio.volume(channel), 0.33);
  sound.fadeOut();
  int ticks = 0;
  // Counts ticks until the playback stops: from 0.33 through 0.28, 0.23, 0.18, 0.13, 0.08 and
  // 0.03, then below zero, which is held at 0. The limit of 20 ends the loop if the fade stalls.
  for (; ticks < 20 && audio.isPlaying(channel); ++ticks)
    loop.advance(0.04);
  EXPECT_EQ(ticks, 7) << "0.33 falls by 0.05 a tick and passes 0 on the seventh";
  EXPECT_EQ(sound.currentVolume(), 0);
  EXPECT_FALSE(audio.isPlaying(channel));
}

TEST(MSound, FadeOutAtVolumeZeroLeavesThePlaybackRunning) {
  engine::MainLoop loop;
  RecordingBackend audio;
  MSound sound(audio, fx::generatedAssets().getSound("menu_snd"), 9999, 0.5, loop);
  sound.fadeIn();
  // fadeIn() has just started the playback at volume zero, so there is nothing to lower and the
  // playback is not stopped. The pending fade-in ends too, or the ticks below would log volume
  // changes.
  sound.fadeOut();
  audio.clear();
  for (int i = 0; i < 30; ++i)
    loop.advance(0.04);
  EXPECT_TRUE(audio.calls().empty()) << "neither a stop nor a fade";
  EXPECT_TRUE(audio.isPlaying(*sound.lastChannel()));
}

TEST(SoundAssets, EveryIdPlaysItsGeneratedSoundOnTheMixer) {
  engine::MainLoop loop;
  engine::SdlMixerBackend mixer(loop, 64);
  // Six draws for the six ids that pick a variant: battle, roar, arm, leg, crit and electro. A
  // family that did not draw would leave one over at the end.
  engine::ScriptedRandom random(std::vector<double>(6, 0.5));
  GameVars vars;
  SoundManager manager(mixer, random, vars, loop);
  // Opened before init() so that lines traced while it runs count as well. The loop below accepts
  // nothing but lines that begin with the request prefix.
  engine::TraceCapture capture;
  manager.init(fx::generatedAssets());
  const char* ids[] = {
      "intro",        "prefight", "menu",      "battle",        "roar",       "arm",        "leg",     "crit",
      "electro",      "click",    "coin",      "eagle",         "laser",      "stun",       "move",    "yourTurn",
      "yourTurn2",    "win",      "lose",      "mutateStation", "steam1",     "selectGene", "refresh", "use",
      "swoosh",       "open",     "openFinal", "tutorial",      "attackbuff", "bersbuff",   "defbuff", "kritbuff",
      "poisondebuff", "healbuff", "otherbuff", "roar9",         "arm6",       "leg9",       "crit5",   "electro4",
  };
  for (const char* id : ids)
    manager.playSound(id);
  for (const std::string& line : capture.lines())
    EXPECT_EQ(line.rfind("playSound: ", 0), 0u) << line;
  for (const char* asset : {"intro_snd", "click_sfx", "otherbuff_sfx", "electro4_sfx"})
    EXPECT_NE(manager.sound(asset)->lastChannel(), std::nullopt) << asset;
  EXPECT_EQ(random.remaining(), 0u);
}

} // namespace

namespace {

TEST(SoundManagerLifetime, ChannelsOfAManagerThatIsGoneAreInert) {
  engine::TraceCapture quiet;
  engine::MainLoop loop;
  GameVars vars;
  engine::ScriptedRandom random;
  {
    RecordingBackend first;
    SoundManager manager(first, random, vars, loop);
    manager.init(fx::generatedAssets());
    // The block ends with the menu fade still pending, and the manager is destroyed before its
    // backend.
    manager.playSound("menu");
  }
  RecordingBackend second;
  SoundManager next(second, random, vars, loop);
  // next has not been given its assets, and both calls have to cope with that.
  next.stopBgSound();
  next.handleSounds(true);
  // Would run a fade timer left behind by the first manager, whose backend no longer exists.
  loop.advance(1);
  EXPECT_TRUE(second.calls().empty()) << "nothing reaches the old backend or the new one before init";
}

} // namespace
