#include "Fixtures.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/MainLoop.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

using engine::ChannelId;
using engine::RecordingBackend;
using engine::Sound;

TEST(Sound, AcceptsWavOggAndMp3AndRefusesOtherBytes) {
  struct Case {
    const char* rule;
    fixtures::Bytes bytes;
    bool valid;
    Sound::Format format;
  };
  const Case cases[] = {
      {"wav", fixtures::sineWav(10), true, Sound::Format::Wav},
      {"ogg", fixtures::bytesOf("OggS\0\x02rest"), true, Sound::Format::Ogg},
      {"mp3 with a tag", fixtures::bytesOf("ID3\x04rest"), true, Sound::Format::Mp3},
      {"mp3 frame", {0xFF, 0xFB, 0x90, 0x64}, true, Sound::Format::Mp3},
      {"riff but not wave", fixtures::bytesOf("RIFF\0\0\0\0AVI LIST"), false, {}},
      {"text", fixtures::bytesOf("hello"), false, {}},
      {"nothing", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    if (!c.valid) {
      EXPECT_THROW(Sound::fromEncoded(c.bytes, "x"), std::runtime_error);
      continue;
    }
    const auto sound = Sound::fromEncoded(c.bytes, "click_sfx");
    EXPECT_EQ(sound->format(), c.format);
    EXPECT_EQ(sound->name(), "click_sfx");
  }
  EXPECT_NE(Sound::fromEncoded(fixtures::sineWav(5))->id(), Sound::fromEncoded(fixtures::sineWav(5))->id());
}

TEST(RecordingBackend, RecordsCallsAndGrantsChannelsAsScripted) {
  RecordingBackend backend;
  const auto click = Sound::fromEncoded(fixtures::sineWav(10), "click_sfx");
  std::vector<ChannelId> finished;
  backend.finished.connect([&](ChannelId id) { finished.push_back(id); });

  const auto first = backend.play(click, 0, 0, 1);
  const auto second = backend.play(click, 250, 9999, 0.5);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second) << "one sound sounds on two channels at once";
  EXPECT_TRUE(backend.isPlaying(*first) && backend.isPlaying(*second));

  backend.refuseNext(1);
  EXPECT_EQ(backend.play(click, 0, 0, 1), std::nullopt);
  backend.setChannelLimit(2);
  EXPECT_EQ(backend.play(click, 0, 0, 1), std::nullopt);
  backend.setChannelLimit(0);

  backend.setVolume(*second, 0.25);
  EXPECT_DOUBLE_EQ(backend.volume(*second), 0.25);
  backend.stop(*first);
  backend.stop(*first);
  backend.finish(*first);
  backend.finish(*second);
  backend.finish(*second);
  EXPECT_EQ(finished, std::vector<ChannelId>{*second}) << "a stopped playback announces nothing, an ended one once";
  EXPECT_EQ(backend.playingCount(), 0u);

  const auto& calls = backend.calls();
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[1].kind, RecordingBackend::Kind::Play);
  EXPECT_EQ(calls[1].sound, "click_sfx");
  EXPECT_EQ(calls[1].startMs, 250);
  EXPECT_EQ(calls[1].loops, 9999);
  EXPECT_EQ(calls[1].volume, 0.5);
  EXPECT_EQ(calls[2].channel, std::nullopt);
  EXPECT_EQ(calls[4].kind, RecordingBackend::Kind::SetVolume);
  EXPECT_EQ(calls[5].kind, RecordingBackend::Kind::Stop);
  EXPECT_EQ(calls[5].channel, first);
}

namespace {

// Runs the loop and the mixer's poll until `done` or a bound of real time, for the device's own thread.
template <typename Done> void pump(engine::MainLoop& loop, engine::AudioBackend& audio, Done done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    audio.poll();
    loop.runPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

} // namespace

// The disk driver writes what the mixer outputs to a file, so a played tone must show up there as samples.
TEST(SdlMixerBackend, APlayedWavReachesTheOutputAsNonSilentSamples) {
  fixtures::TempDir dir;
  const auto output = dir.path() / "out.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  engine::MainLoop loop;
  {
    engine::SdlMixerBackend audio(loop);
    std::vector<ChannelId> finished;
    audio.finished.connect([&](ChannelId id) { finished.push_back(id); });
    const auto tone = Sound::fromEncoded(fixtures::sineWav(300), "tone");

    EXPECT_EQ(audio.play(tone, 400, 0, 1), std::nullopt) << "a start past the end sounds nothing";
    const auto a = audio.play(tone, 0, 0, 1);
    const auto b = audio.play(tone, 100, 0, 0.5);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    audio.setVolume(*b, 0.8);
    pump(loop, audio, [&] { return finished.size() == 2; });
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_FALSE(audio.isPlaying(*a));

    const auto c = audio.play(tone, 0, 9999, 1);
    ASSERT_TRUE(c);
    EXPECT_TRUE(audio.isPlaying(*c));
    audio.stop(*c);
    audio.stop(*a);
    EXPECT_FALSE(audio.isPlaying(*c));
    audio.poll();
    loop.runPending();
    EXPECT_EQ(finished.size(), 2u) << "a stopped playback announces nothing";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const auto raw = fixtures::readFile(output);
  int loudest = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
    loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(raw[i] | raw[i + 1] << 8))));
  EXPECT_GT(raw.size(), 44100u * 4 * 3 / 10);
  EXPECT_GT(loudest, 8000);
}
