/*
 * Checks how a sound's encoding is recognised, how the scripted recording backend behaves, and how
 * the SDL mixer backend plays against a real mixer device. The mixer tests share a pattern: build
 * a WAV in memory, start it with play, then let pump drive the backend's poll and the main loop
 * until the finished signal has delivered the expected channel ids. What was mixed is read either
 * from the raw file of SDL's disk driver or through a post-mix hook. The loop is declared before
 * the backend built on it, so the backend is destroyed first.
 */
#include "Fixtures.h"
#include "engine/audio/RecordingBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/Sound.h"
#include "engine/core/MainLoop.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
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
  // MP3 has two rows because such a file may open with an ID3 tag or directly with a frame header,
  // whose first eleven bits are set, as in 0xFF 0xFB.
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
  // Equal bytes still make sounds with different ids, so an id stands for the created sound and
  // not for its content.
  EXPECT_NE(Sound::fromEncoded(fixtures::sineWav(5))->id(), Sound::fromEncoded(fixtures::sineWav(5))->id());
}

TEST(RecordingBackend, RecordsCallsAndGrantsChannelsAsScripted) {
  RecordingBackend backend;
  const auto click = Sound::fromEncoded(fixtures::sineWav(10), "click_sfx");
  std::vector<ChannelId> finished;
  backend.finished.connect([&](ChannelId id) { finished.push_back(id); });

  // The arguments after the sound are the start in milliseconds, the loops and the volume, as the
  // recorded call names them below.
  const auto first = backend.play(click, 0, 0, 1);
  const auto second = backend.play(click, 250, 9999, 0.5);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second) << "one sound sounds on two channels at once";
  EXPECT_TRUE(backend.isPlaying(*first) && backend.isPlaying(*second));

  // Two separate rules refuse a play here: first the scripted refusal, then a limit of two that
  // the two sounding playbacks already fill. A refused play is still recorded, with no channel.
  backend.refuseNext(1);
  EXPECT_EQ(backend.play(click, 0, 0, 1), std::nullopt);
  backend.setChannelLimit(2);
  EXPECT_EQ(backend.play(click, 0, 0, 1), std::nullopt);
  backend.setChannelLimit(0);

  backend.setVolume(*second, 0.25);
  EXPECT_DOUBLE_EQ(backend.volume(*second), 0.25);
  // Repeating a stop, finishing a stopped channel and finishing an ended one must have no further
  // effect, so one announcement remains, for the second channel.
  backend.stop(*first);
  backend.stop(*first);
  backend.finish(*first);
  backend.finish(*second);
  backend.finish(*second);
  EXPECT_EQ(finished, std::vector<ChannelId>{*second}) << "a stopped playback announces nothing, an ended one once";
  EXPECT_EQ(backend.playingCount(), 0u);

  const auto& calls = backend.calls();
  // The log keeps call order: 0 and 1 are the granted plays, 2 and 3 the refused ones, 4 the
  // volume change and 5 the first stop.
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
  // 500 rounds of 10 ms bound the wait at roughly five seconds, so a playback that never ends
  // fails the caller's check instead of hanging the run. Polling first lets anything poll queues
  // on the loop run in the same round.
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
  // SDL reads these when audio starts, so they must be set before the backend is constructed. The
  // delay is the pause in milliseconds between buffer writes; 2 fills the file faster than real
  // playback would.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  engine::MainLoop loop;
  {
    // The enclosing block destroys the backend before the output file is read.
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

    // With 9999 loops the 300 ms tone cannot end by itself during the test, so stop is what
    // silences it. Stopping `a`, which has already ended, must change nothing.
    const auto c = audio.play(tone, 0, 9999, 1);
    ASSERT_TRUE(c);
    EXPECT_TRUE(audio.isPlaying(*c));
    audio.stop(*c);
    audio.stop(*a);
    EXPECT_FALSE(audio.isPlaying(*c));
    // One more poll and loop pass give a wrongly queued announcement the chance to arrive before
    // the count is checked again.
    audio.poll();
    loop.runPending();
    EXPECT_EQ(finished.size(), 2u) << "a stopped playback announces nothing";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const auto raw = fixtures::readFile(output);
  // Samples are little-endian 16-bit pairs, and the cast to int16_t restores the sign: bytes 00 80
  // form 0x8000, which is -32768, and its magnitude fits an int. An odd last byte is ignored.
  int loudest = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
    loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<std::int16_t>(raw[i] | raw[i + 1] << 8))));
  // 44100 frames of 4 bytes for 0.3 s is 52920 bytes, the length of the tone at the output's rate.
  EXPECT_GT(raw.size(), 44100u * 4 * 3 / 10);
  // The tone peaks at 0.8 of full scale, about 26214, so 8000 leaves a wide margin.
  EXPECT_GT(loudest, 8000);
}

namespace {

// A WAV long enough to stream: two seconds at 22050 frames a second would decode to 345 KiB.
const fixtures::Bytes& longTone() {
  // The decoded size comes from the output's format: 2 s of 44100 frames at 4 bytes is 352800
  // bytes. The static builds the tone once and keeps the returned reference valid.
  static const fixtures::Bytes wav = fixtures::sineWav(2000);
  return wav;
}

// A constant signal makes one sample of the mix enough to read its level, whatever the buffer's
// position in the track. The frame count is computed in int, 66150 for 3000 ms, which holds for
// lengths up to about 97 seconds.
fixtures::Bytes level(double value, int milliseconds) {
  return fixtures::wavOf(std::vector<double>(static_cast<std::size_t>(22050 * milliseconds / 1000), value),
                         {1, 16, 1, 22050});
}

} // namespace

TEST(SdlMixerBackend, AStreamedTrackEndsOnceAndAStoppedOneFreesItsChannel) {
  engine::MainLoop loop;
  // A limit of two channels makes it visible whether an ended or stopped playback gives its
  // channel back.
  engine::SdlMixerBackend audio(loop, 2);
  std::vector<ChannelId> finished;
  audio.finished.connect([&](ChannelId id) { finished.push_back(id); });
  const auto tone = Sound::fromEncoded(longTone(), "battle1_snd");

  EXPECT_EQ(audio.play(tone, 2000, 0, 1), std::nullopt) << "a start at the end sounds nothing";
  // 100 ms from the end, once more after the first: the end comes after about 200 ms.
  const auto ending = audio.play(tone, 1900, 1, 1);
  const auto looping = audio.play(tone, 0, 9999, 0.5);
  ASSERT_TRUE(ending && looping);
  EXPECT_EQ(audio.play(tone, 0, 0, 1), std::nullopt) << "both channels are taken";
  pump(loop, audio, [&] { return !finished.empty(); });
  ASSERT_EQ(finished, std::vector<ChannelId>{*ending});
  EXPECT_FALSE(audio.isPlaying(*ending));
  EXPECT_TRUE(audio.isPlaying(*looping));

  audio.stop(*looping);
  EXPECT_FALSE(audio.isPlaying(*looping));
  const auto next = audio.play(tone, 1990, 0, 1);
  const auto another = audio.play(tone, 1990, 0, 1);
  EXPECT_TRUE(next && another) << "the ended and the stopped playbacks gave their channels back";
  pump(loop, audio, [&] { return finished.size() == 3; });
  // Extra rounds after the third announcement would expose a duplicate, or a late one for the
  // stopped track.
  for (int i = 0; i < 5; ++i) {
    audio.poll();
    loop.runPending();
  }
  EXPECT_EQ(finished, (std::vector<ChannelId>{*ending, *next, *another})) << "each once; the stopped one never";
}

namespace {

// What the mixer sends to the device: the first sample of its latest buffer and how many buffers it has sent.
struct OutputTap {
  // Both are atomic because the mixer's audio thread writes them while the test thread reads them.
  std::atomic<int> sample{0};
  std::atomic<int> buffers{0};

  OutputTap() {
    // The hook is a C function pointer, so the lambda captures nothing and gets this object as its
    // user data. The object must therefore stay at its address until the destructor removes the
    // hook.
    Mix_SetPostMix(
        [](void* tap, Uint8* stream, int) {
          auto& self = *static_cast<OutputTap*>(tap);
          std::int16_t first = 0;
          std::memcpy(&first, stream, sizeof first);
          // The sample is stored before the count rises, so a reader that sees the new count also
          // sees a sample at least that recent.
          self.sample = first;
          ++self.buffers;
        },
        this);
  }
  ~OutputTap() { Mix_SetPostMix(nullptr, nullptr); }

  // The output's level once a few more buffers have gone out.
  int settled(engine::MainLoop& loop, engine::AudioBackend& audio) {
    // Waiting for four buffers beyond the current count skips audio mixed before the caller's
    // volume change or stop. If the device stalls, pump gives up and the last sample is returned.
    const int from = buffers;
    pump(loop, audio, [&] { return buffers >= from + 4; });
    return sample;
  }
};

} // namespace

// The channel volume applies to a streamed track's samples, so two crossfade as the game fades them.
TEST(SdlMixerBackend, TwoStreamedTracksSoundAtTheirChannelsVolumes) {
  engine::MainLoop loop;
  engine::SdlMixerBackend audio(loop);
  // Declared after the backend, so the hook is removed while the mixer still exists.
  OutputTap tap;
  const auto high = Sound::fromEncoded(level(0.5, 3000), "menu_snd");
  const auto low = Sound::fromEncoded(level(-0.25, 3000), "battle1_snd");
  const auto a = audio.play(high, 0, 9999, 1);
  const auto b = audio.play(low, 0, 9999, 0.5);
  ASSERT_TRUE(a && b);
  const double full = 32767;
  struct Step {
    double a, b;
  };
  // The tracks have opposite signs, so their sum tells the two volumes apart. At {0.5, 0.5} the
  // mix is 8191.75 - 4095.875 = 4095.875; at {0, 1} only the low track remains, at -8191.75.
  const Step steps[] = {{1, 0.5}, {0.5, 0.5}, {0.25, 1}, {0, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.a << " and " << step.b);
    audio.setVolume(*a, step.a);
    audio.setVolume(*b, step.b);
    // Within 0.1 % of the full scale: the resampler's gain is not quite one.
    EXPECT_NEAR(tap.settled(loop, audio), 0.5 * full * step.a - 0.25 * full * step.b, 33);
  }
  audio.stop(*a);
  audio.stop(*b);
  EXPECT_EQ(tap.settled(loop, audio), 0) << "halted at once";
}

namespace {

// Counts the bytes SDL and its mixer hold through SDL's allocator while it is installed.
class SdlHeldBytes {
public:
  // The previous functions are saved first because the hooks forward to them, and self_ is set
  // before the hooks go in because another thread may allocate at once.
  SdlHeldBytes() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    self_ = this;
    SDL_SetMemoryFunctions(&SdlHeldBytes::allocate, &SdlHeldBytes::allocateZeroed, &SdlHeldBytes::reallocate,
                           &SdlHeldBytes::release);
  }
  // The previous functions return before self_ is cleared, so a new call cannot reach a hook
  // without an object. Blocks still alive came from those same functions and can be freed by them
  // later.
  ~SdlHeldBytes() {
    SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
    self_ = nullptr;
  }
  std::size_t held() {
    std::lock_guard lock(mutex_);
    std::size_t total = 0;
    for (const auto& [block, size] : sizes_)
      total += size;
    return total;
  }

private:
  void note(void* block, std::size_t size) {
    if (!block)
      return;
    std::lock_guard lock(mutex_);
    sizes_[block] = size;
  }
  // A block from before the count began is not in it and is handed to the allocator as it is.
  void forget(void* block) {
    std::lock_guard lock(mutex_);
    sizes_.erase(block);
  }
  static void* SDLCALL allocate(std::size_t size) {
    void* block = self_->malloc_(size);
    self_->note(block, size);
    return block;
  }
  static void* SDLCALL allocateZeroed(std::size_t count, std::size_t size) {
    void* block = self_->calloc_(count, size);
    self_->note(block, count * size);
    return block;
  }
  static void* SDLCALL reallocate(void* old, std::size_t size) {
    // The entry goes before the block does: once the old block is released, another thread may
    // receive the same address and record it, and a late erase would drop that newer entry.
    // Release keeps the same order.
    self_->forget(old);
    void* block = self_->realloc_(old, size);
    self_->note(block, size);
    return block;
  }
  static void SDLCALL release(void* block) {
    self_->forget(block);
    self_->free_(block);
  }

  // SDL's allocator hooks carry no user data, so they find the counter through this pointer, which
  // allows one counter at a time.
  static inline SdlHeldBytes* self_ = nullptr;
  SDL_malloc_func malloc_ = nullptr;
  SDL_calloc_func calloc_ = nullptr;
  SDL_realloc_func realloc_ = nullptr;
  SDL_free_func free_ = nullptr;
  std::mutex mutex_;
  std::map<void*, std::size_t> sizes_;
};

} // namespace

// A long track keeps only its file (the sound's bytes); a short effect is decoded whole, once.
TEST(SdlMixerBackend, AStreamedTrackHoldsItsFileNotItsDecode) {
  engine::MainLoop loop;
  engine::SdlMixerBackend audio(loop);
  OutputTap tap;
  const auto track = Sound::fromEncoded(fixtures::sineWav(10000), "menu_snd");
  const auto effect = Sound::fromEncoded(fixtures::sineWav(1000), "roar9_sfx");
  std::size_t streaming = 0, decoding = 0;
  {
    // Counting starts after the device is open, so what the backend allocated for itself stays out
    // of the figures.
    SdlHeldBytes count;
    const auto music = audio.play(track, 0, 9999, 1);
    ASSERT_TRUE(music);
    // Letting a few buffers go out first means the streaming buffers are in use when they are
    // counted.
    tap.settled(loop, audio);
    streaming = count.held();
    audio.play(effect, 0, 0, 1);
    // The track is still playing, so subtracting its share leaves what the effect added.
    decoding = count.held() - streaming;
    audio.stop(*music);
  }
  EXPECT_LT(streaming, 64u * 1024) << "the converter's buffers, not the 1.7 MiB the 441 KB track decodes to";
  EXPECT_GE(decoding, 44100u * 4) << "the effect's second, decoded to the output's format";
}
