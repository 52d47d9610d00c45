#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/Sound.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kMaxChannels = 256;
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
};

} // namespace

struct SdlMixerBackend::Impl {
  SdlMixerBackend& owner;
  MainLoop& loop;
  std::map<std::uint64_t, Decoded> decoded;
  std::map<ChannelId, Playback> playbacks;
  ChannelId nextId = 1;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  Impl(SdlMixerBackend& o, MainLoop& l) : owner(o), loop(l) {}

  bool ended(const Playback& p) const { return finishCounts[p.channel].load() != p.mark || !Mix_Playing(p.channel); }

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
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  // The chunks go before the device that plays them.
  impl_->playbacks.clear();
  impl_->decoded.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceTaken = false;
}

std::optional<ChannelId> SdlMixerBackend::play(const std::shared_ptr<Sound>& sound, double startMs, int loops,
                                               double volume) {
  if (!sound)
    return std::nullopt;
  Mix_Chunk* chunk = impl_->chunkOf(sound);
  if (!chunk)
    return std::nullopt;
  Playback playback;
  playback.sound = sound;
  if (startMs > 0) {
    int frequency = 0;
    Uint16 format = 0;
    int outputChannels = 0;
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<std::size_t>(outputChannels);
    const double frames = std::floor(startMs * frequency / 1000.0);
    if (frames * static_cast<double>(frameBytes) >= chunk->alen)
      return std::nullopt;
    const auto offset = static_cast<Uint32>(frames) * static_cast<Uint32>(frameBytes);
    playback.offsetChunk.reset(Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset));
    if (!playback.offsetChunk)
      return std::nullopt;
  }
  // The channel is chosen first so that its volume is right from the first sample; channels only become
  // freer meanwhile (the audio thread ends playbacks, it never starts them).
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0 || channel >= kMaxChannels)
    return std::nullopt;
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, playback.offsetChunk ? playback.offsetChunk.get() : chunk, std::max(loops, 0)) < 0)
    return std::nullopt;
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
  if (!impl_->ended(found->second))
    Mix_HaltChannel(found->second.channel);
  impl_->playbacks.erase(found);
}

bool SdlMixerBackend::isPlaying(ChannelId channel) const {
  const auto found = impl_->playbacks.find(channel);
  return found != impl_->playbacks.end() && !impl_->ended(found->second);
}

void SdlMixerBackend::poll() {
  for (auto it = impl_->playbacks.begin(); it != impl_->playbacks.end();) {
    if (impl_->ended(it->second)) {
      impl_->announce(it->first);
      it = impl_->playbacks.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace engine
