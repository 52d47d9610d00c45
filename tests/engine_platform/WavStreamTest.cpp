/*
 * Checks that playing a WAV piece by piece gives the same sound as decoding it whole. WavPcm finds
 * the samples inside the file's bytes, and WavStream converts them to the output format as they
 * are asked for. The helpers make sine tones, drain a stream to its end and let SDL_mixer decode
 * the same file as the reference. Comparisons against the mixer need an open audio device, while
 * the repeat test uses a fixed output format and knows the expected samples itself.
 */
#include "engine/audio/WavStream.h"

#include "Fixtures.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/WavPcm.h"
#include "engine/core/MainLoop.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using engine::PcmFormat;
using engine::WavPcm;
using engine::WavStream;
using fixtures::WavLayout;

namespace {

using Samples = std::vector<std::int16_t>;

std::vector<double> sine(std::size_t frames, int channels, int rate, double frequency = 440) {
  std::vector<double> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto frame = static_cast<double>(i / static_cast<std::size_t>(channels));
    // The right channel a fifth above the left, so that a swap of the two shows.
    const double f = frequency * (i % 2 == 1 && channels == 2 ? 1.5 : 1);
    samples[i] = 0.7 * std::sin(2 * M_PI * f * frame / rate);
  }
  return samples;
}

// Everything the stream gives, asked for `request` bytes at a time (as the mixer does), until it has ended.
Samples drain(WavStream& stream, int request) {
  // The request must be an even number of bytes, as two make one sample. Each buffer is kept
  // whole, so the result can end in the silence that fills up the last request. The guard turns a
  // stream that never ends into a failed comparison rather than a hang.
  Samples out;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(request));
  for (int guard = 0; guard < 1000000 && !stream.ended(); ++guard) {
    stream.fill(buffer.data(), request);
    const std::size_t at = out.size();
    out.resize(at + buffer.size() / 2);
    std::memcpy(out.data() + at, buffer.data(), buffer.size());
  }
  return out;
}

// The mixer's whole decode of a WAV, as the backend plays short sounds.
Samples decodedWhole(const fixtures::Bytes& wav) {
  // The final 1 lets the mixer free the SDL_RWops. The chunk comes back in the format of the open
  // device, which is why a backend has to exist before this is called.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk)
    return {};
  Samples out(chunk->alen / 2);
  std::memcpy(out.data(), chunk->abuf, chunk->alen);
  Mix_FreeChunk(chunk);
  return out;
}

// Asks the device what it really opened with, which may differ from what was requested. It too
// needs the backend to exist first.
PcmFormat mixerFormat() {
  PcmFormat format;
  int channels = 0;
  Mix_QuerySpec(&format.rate, &format.format, &channels);
  format.channels = channels;
  return format;
}

const PcmFormat kStereo44k{AUDIO_S16SYS, 2, 44100};

} // namespace

TEST(WavPcm, FindsTheStoredSamplesOfTheLayoutsSdlConverts) {
  const auto tone = sine(100, 1, 22050);
  auto withChunkBeforeFmt = fixtures::wavOf(tone, {1, 16, 1, 22050});
  // A chunk of 3 bytes plus the padding byte that evens it out. With its 8-byte header it takes 12
  // bytes, which moves the samples from 44 to 56; a reader that ignores the padding would miss the
  // next chunk by one byte.
  const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  withChunkBeforeFmt.insert(withChunkBeforeFmt.begin() + 12, list, list + sizeof list);
  auto cut = fixtures::wavOf(tone, {1, 16, 1, 22050});
  // 100 frames of 2 bytes are 200 bytes. Taking off 51 leaves 149, which is 74 whole frames and
  // one odd byte that must not be counted.
  cut.resize(cut.size() - 51);
  struct Case {
    const char* rule;
    fixtures::Bytes wav;
    std::optional<PcmFormat> format;
    std::size_t frames;
    std::ptrdiff_t dataAt; // where the samples start in the file
  };
  // Offset 44 is the 12-byte RIFF header, a format chunk of 8 + 16 and the data chunk's header of
  // 8. The extensible format chunk holds 40 bytes instead of 16, hence 68.
  const Case cases[] = {
      {"16-bit mono", fixtures::wavOf(tone, {1, 16, 1, 22050}), PcmFormat{AUDIO_S16LSB, 1, 22050}, 100, 44},
      {"8-bit stereo", fixtures::wavOf(sine(50, 2, 11025), {1, 8, 2, 11025}), PcmFormat{AUDIO_U8, 2, 11025}, 50, 44},
      {"32-bit integers", fixtures::wavOf(tone, {1, 32, 1, 44100}), PcmFormat{AUDIO_S32LSB, 1, 44100}, 100, 44},
      {"floats", fixtures::wavOf(sine(100, 2, 48000), {3, 32, 2, 48000}), PcmFormat{AUDIO_F32LSB, 2, 48000}, 100, 44},
      {"extensible 16-bit", fixtures::wavOf(tone, {0xFFFE, 16, 1, 22050}), PcmFormat{AUDIO_S16LSB, 1, 22050}, 100, 68},
      {"a padded chunk before the format", withChunkBeforeFmt, PcmFormat{AUDIO_S16LSB, 1, 22050}, 100, 56},
      {"data cut short: the whole frames there", cut, PcmFormat{AUDIO_S16LSB, 1, 22050}, 74, 44},
      {"24-bit", fixtures::wavOf(tone, {1, 24, 1, 22050}), std::nullopt, 0, 0},
      {"compressed", fixtures::wavOf(tone, {2, 16, 1, 22050}), std::nullopt, 0, 0},
      {"three channels", fixtures::wavOf(sine(10, 3, 22050), {1, 16, 3, 22050}), std::nullopt, 0, 0},
      {"not a WAV", fixtures::bytesOf("OggS\0\x02rest"), std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto pcm = WavPcm::find(c.wav);
    ASSERT_EQ(pcm.has_value(), c.format.has_value());
    if (!pcm)
      continue;
    EXPECT_EQ(pcm->format.format, c.format->format);
    EXPECT_EQ(pcm->format.channels, c.format->channels);
    EXPECT_EQ(pcm->format.rate, c.format->rate);
    EXPECT_EQ(pcm->frames, c.frames);
    // The pointer leads into the file's own bytes, so these must stay in place for as long as the
    // result is used.
    EXPECT_EQ(pcm->data - c.wav.data(), c.dataAt) << "the samples are read where the file stores them";
  }
}

TEST(WavStream, ConvertsAsTheMixerDecodesTheWholeWav) {
  engine::MainLoop loop;
  engine::SdlMixerBackend mixer(loop);
  const PcmFormat output = mixerFormat();
  struct Case {
    const char* rule;
    WavLayout layout;
    int request; // bytes asked for at a time
  };
  // The rates are the output's 44100 divided by 1, 2 or 4. The request sizes vary from a single
  // frame to odd frame counts, so that buffer borders fall at different points of the conversion.
  const Case cases[] = {
      {"16-bit mono at half the rate, a frame at a time", {1, 16, 1, 22050}, 4},
      {"16-bit stereo at the output's rate", {1, 16, 2, 44100}, 4096},
      {"8-bit mono at a quarter of the rate", {1, 8, 1, 11025}, 4 * 333},
      {"float stereo at half the rate", {3, 32, 2, 22050}, 4096},
      {"32-bit mono at the output's rate", {1, 32, 1, 44100}, 4 * 1000},
      {"extensible 16-bit stereo at half the rate", {0xFFFE, 16, 2, 22050}, 4 * 1023},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // About 0.3 seconds of sound; 11025 gives 3307 frames, the half being cut off.
    const auto frames = static_cast<std::size_t>(c.layout.rate) * 3 / 10;
    const auto wav = fixtures::wavOf(sine(frames, c.layout.channels, c.layout.rate), c.layout);
    const auto pcm = WavPcm::find(wav);
    ASSERT_TRUE(pcm);
    ASSERT_TRUE(WavStream::convertsExactly(pcm->format, output));
    WavStream stream(*pcm, 0, 0, output);
    const Samples streamed = drain(stream, c.request);
    const Samples whole = decodedWhole(wav);
    // At 22050 the 6615 frames double to 13230, and two channels make 26460 samples. This guards
    // the reference itself: had the mixer failed to decode, it would be empty and the loop below
    // would compare nothing.
    ASSERT_EQ(whole.size(), frames * 2 * static_cast<std::size_t>(output.rate / c.layout.rate));
    ASSERT_GE(streamed.size(), whole.size());
    ASSERT_LT(streamed.size() - whole.size(), static_cast<std::size_t>(c.request / 2)) << "no more than the last ask";
    int worst = 0;
    for (std::size_t i = 0; i < whole.size(); ++i)
      worst = std::max(worst, std::abs(streamed[i] - whole[i]));
    EXPECT_LE(worst, 1) << "the samples, within rounding";
    EXPECT_TRUE(std::all_of(streamed.begin() + static_cast<std::ptrdiff_t>(whole.size()), streamed.end(),
                            [](std::int16_t s) { return s == 0; }))
        << "then silence";
  }
  // 48000 and 32000 are in no whole ratio to 44100, so the stream declines them.
  EXPECT_FALSE(WavStream::convertsExactly({AUDIO_S16LSB, 2, 48000}, output)) << "left to the whole decode";
  EXPECT_FALSE(WavStream::convertsExactly({AUDIO_S16LSB, 2, 32000}, output));
}

TEST(WavStream, RepeatsFromItsStartFrameAsOftenAsAsked) {
  // Stored as the output plays, the samples pass as they are, so every one is known.
  const auto samples = sine(3000, 2, 44100, 1000);
  const auto wav = fixtures::wavOf(samples, {1, 16, 2, 44100});
  const auto pcm = WavPcm::find(wav);
  ASSERT_TRUE(pcm);
  Samples stored(samples.size());
  std::memcpy(stored.data(), pcm->data, stored.size() * 2);
  struct Case {
    const char* rule;
    std::size_t start;
    int loops;
  };
  // The number counts repeats after the first pass, so 2 means three passes. From frame 1234 each
  // pass has 1766 frames, 5298 in all. A negative number plays once, like 0.
  const Case cases[] = {
      {"once from the start", 0, 0},
      {"from a frame in", 1234, 0},
      {"three times from a frame in", 1234, 2},
      {"twice from the last frame", 2999, 1},
      {"fewer than no repeats: once", 0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    WavStream stream(*pcm, c.start, c.loops, kStereo44k);
    // Asking for 4 bytes, one stereo frame, lets the stream end exactly on a request. No silence
    // is added and the result can be compared whole.
    const Samples out = drain(stream, 4);
    Samples expected;
    for (int pass = 0; pass <= std::max(c.loops, 0); ++pass) {
      expected.insert(expected.end(), stored.begin() + static_cast<std::ptrdiff_t>(c.start * 2), stored.end());
    }
    EXPECT_EQ(out, expected);
  }
  // Frames run from 0 to 2999, so 3000 is the first start with nothing to play and is refused.
  EXPECT_THROW(WavStream(*pcm, 3000, 0, kStereo44k), std::invalid_argument);

  // Resampled, each repeat lasts what a pass lasts.
  const auto half = fixtures::wavOf(sine(2205, 1, 22050), {1, 16, 1, 22050});
  // Starting at 205 of 2205 leaves 2000 frames a pass. Doubled for the rate, doubled for stereo
  // and played three times, they make 24000 samples, with none lost or added where the passes
  // join.
  WavStream repeated(*WavPcm::find(half), 205, 2, kStereo44k);
  EXPECT_EQ(drain(repeated, 4).size(), 3u * 2000 * 2 * 2);
}
