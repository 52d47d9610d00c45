#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/Sound.h"
#include "engine/audio/WavStream.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxChannels = 256;
// A WAV whose whole decode would take more than this streams from its stored PCM instead (the music and the
// stingers); shorter effects stay decoded, ready to start at no cost.
constexpr double kStreamAboveBytes = 256 * 1024;
// The looping chunk under a streamed playback: its silence is overwritten by the stream's effect.
constexpr int kCarrierFrames = 1024;
// Written by the mixer's callback on the audio thread: how often each channel has ended. A playback has ended
// once its channel's count moves past the count seen when it started.
std::array<std::atomic<std::uint32_t>, kMaxChannels> finishCounts;
std::atomic<bool> deviceTaken{false};

void onChannelFinished(int channel) {
  if (channel >= 0 && channel < kMaxChannels)
    finishCounts[channel].fetch_add(1);
}

int mixVolume(double volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

struct FreeChunk {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, FreeChunk>;

struct Decoded {
  std::weak_ptr<Sound> sound;
  Chunk chunk;
};

struct Playback {
  int channel = -1;
  std::uint32_t mark = 0;
  std::shared_ptr<Sound> sound;
  // A view into the decoded chunk from the start position; owns only its header.
  Chunk offsetChunk;
  // Set for a streamed playback: its channel loops the carrier until halted here.
  std::unique_ptr<WavStream> stream;
};

// The channel effect of a streamed playback, on the audio thread: writes the converted samples over the carrier's
// silence, before the mixer applies the channel's volume.
void SDLCALL fillFromStream(int, void* buffer, int length, void* stream) {
  static_cast<WavStream*>(stream)->fill(static_cast<std::uint8_t*>(buffer), length);
}

} // namespace

struct SdlMixerBackend::Impl {
  SdlMixerBackend& owner;
  MainLoop& loop;
  std::map<std::uint64_t, Decoded> decoded;
  std::map<ChannelId, Playback> playbacks;
  ChannelId nextId = 1;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  PcmFormat output;
  std::vector<std::uint8_t> silence;
  Chunk carrier;

  Impl(SdlMixerBackend& o, MainLoop& l) : owner(o), loop(l) {}

  bool ended(const Playback& p) const {
    if (p.stream)
      return p.stream->ended() || !Mix_Playing(p.channel);
    return finishCounts[p.channel].load() != p.mark || !Mix_Playing(p.channel);
  }

  // Frees the playback's channel: a streamed one loops its carrier until halted, and its effect must be gone
  // before its stream is.
  void release(const Playback& p) {
    if (p.stream || !ended(p))
      Mix_HaltChannel(p.channel);
  }

  // The stored PCM of a sound long enough to stream; nothing for sounds decoded whole.
  std::optional<WavPcm> streamable(const Sound& sound) const {
    if (sound.format() != Sound::Format::Wav)
      return std::nullopt;
    const auto pcm = WavPcm::find(sound.bytes());
    if (!pcm || !WavStream::convertsExactly(pcm->format, output) ||
        static_cast<double>(pcm->frames) * output.rate / pcm->format.rate * output.frameBytes() <= kStreamAboveBytes)
      return std::nullopt;
    return pcm;
  }

  void announce(ChannelId id) {
    loop.post([this, id, alive = std::weak_ptr<bool>(alive)] {
      if (!alive.expired())
        owner.finished.emit(id);
    });
  }

  Mix_Chunk* chunkOf(const std::shared_ptr<Sound>& sound) {
    for (auto it = decoded.begin(); it != decoded.end();) {
      if (it->second.sound.expired()) {
        it = decoded.erase(it);
      } else {
        ++it;
      }
    }
    const auto found = decoded.find(sound->id());
    if (found != decoded.end())
      return found->second.chunk.get();
    const auto& bytes = sound->bytes();
    Chunk chunk{Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1)};
    if (!chunk) {
      trace("Sound \"" + sound->name() + "\" cannot be decoded: " + Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* const loaded = chunk.get();
    decoded.emplace(sound->id(), Decoded{sound, std::move(chunk)});
    return loaded;
  }
};

SdlMixerBackend::SdlMixerBackend(MainLoop& loop, int channels) : impl_(std::make_unique<Impl>(*this, loop)) {
  if (deviceTaken.exchange(true))
    throw std::runtime_error("Only one SDL_mixer backend can be open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    deviceTaken = false;
    throw std::runtime_error(std::string("Cannot start audio: ") + SDL_GetError());
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    const std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
    throw std::runtime_error("Cannot open the audio device: " + reason);
  }
  Mix_AllocateChannels(std::clamp(channels, 1, kMaxChannels));
  Mix_ChannelFinished(onChannelFinished);
  Impl& impl = *impl_;
  int outputChannels = 0;
  Mix_QuerySpec(&impl.output.rate, &impl.output.format, &outputChannels);
  impl.output.channels = outputChannels;
  impl.silence.assign(static_cast<std::size_t>(kCarrierFrames * impl.output.frameBytes()),
                      SDL_AUDIO_ISSIGNED(impl.output.format) ? 0 : 0x80);
  impl.carrier.reset(Mix_QuickLoad_RAW(impl.silence.data(), static_cast<Uint32>(impl.silence.size())));
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  // The chunks go before the device that plays them.
  impl_->playbacks.clear();
  impl_->decoded.clear();
  impl_->carrier.reset();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceTaken = false;
}

std::optional<ChannelId> SdlMixerBackend::play(const std::shared_ptr<Sound>& sound, double startMs, int loops,
                                               double volume) {
  if (!sound)
    return std::nullopt;
  Playback playback;
  playback.sound = sound;
  Mix_Chunk* chunk = nullptr;
  if (const auto pcm = impl_->streamable(*sound)) {
    const double frame = std::floor(std::max(startMs, 0.0) * pcm->format.rate / 1000.0);
    if (frame >= static_cast<double>(pcm->frames))
      return std::nullopt;
    try {
      playback.stream = std::make_unique<WavStream>(*pcm, static_cast<std::size_t>(frame), loops, impl_->output);
    } catch (const std::runtime_error& e) {
      trace("Sound \"" + sound->name() + "\" cannot be streamed: " + e.what());
      return std::nullopt;
    }
    chunk = impl_->carrier.get();
  } else {
    chunk = impl_->chunkOf(sound);
    if (!chunk)
      return std::nullopt;
    if (startMs > 0) {
      const auto frameBytes = static_cast<std::size_t>(impl_->output.frameBytes());
      const double frames = std::floor(startMs * impl_->output.rate / 1000.0);
      if (frames * static_cast<double>(frameBytes) >= chunk->alen)
        return std::nullopt;
      const auto offset = static_cast<Uint32>(frames) * static_cast<Uint32>(frameBytes);
      playback.offsetChunk.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset));
      if (!playback.offsetChunk)
        return std::nullopt;
      chunk = playback.offsetChunk.get();
    }
  }
  // The channel is chosen first so that its volume is right from the first sample; channels only become
  // freer meanwhile (the audio thread ends playbacks, it never starts them).
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= kMaxChannels)
    return std::nullopt;
  Mix_Volume(channel, mixVolume(volume));
  // The effect goes on before the carrier starts, so that no buffer of it is mixed unfilled.
  if (playback.stream && Mix_RegisterEffect(channel, fillFromStream, nullptr, playback.stream.get()) == 0)
    return std::nullopt;
  const int repeats = playback.stream ? -1 : std::max(loops, 0);
  if (Mix_PlayChannel(channel, chunk, repeats) < 0) {
    if (playback.stream)
      Mix_UnregisterAllEffects(channel);
    return std::nullopt;
  }
  playback.channel = channel;
  playback.mark = finishCounts[channel].load();
  // A playback still on record for this channel must have ended, or the channel would not have been free.
  for (auto it = impl_->playbacks.begin(); it != impl_->playbacks.end();) {
    if (it->second.channel == channel) {
      impl_->announce(it->first);
      it = impl_->playbacks.erase(it);
    } else {
      ++it;
    }
  }
  const ChannelId id = impl_->nextId++;
  impl_->playbacks.emplace(id, std::move(playback));
  return id;
}

void SdlMixerBackend::setVolume(ChannelId channel, double volume) {
  const auto found = impl_->playbacks.find(channel);
  if (found != impl_->playbacks.end() && !impl_->ended(found->second))
    Mix_Volume(found->second.channel, mixVolume(volume));
}

void SdlMixerBackend::stop(ChannelId channel) {
  const auto found = impl_->playbacks.find(channel);
  if (found == impl_->playbacks.end())
    return;
  impl_->release(found->second);
  impl_->playbacks.erase(found);
}

bool SdlMixerBackend::isPlaying(ChannelId channel) const {
  const auto found = impl_->playbacks.find(channel);
  return found != impl_->playbacks.end() && !impl_->ended(found->second);
}

void SdlMixerBackend::poll() {
  for (auto it = impl_->playbacks.begin(); it != impl_->playbacks.end();) {
    if (impl_->ended(it->second)) {
      impl_->release(it->second);
      impl_->announce(it->first);
      it = impl_->playbacks.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace engine
