#pragma once

#include "sound/MSound.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class AssetManager;
class AudioBackend;
class MainLoop;
class Random;
} // namespace engine

struct GameVars;

// The game's one sound service: music ("menu", "battle") on the music channel, stingers ("intro", "prefight")
// and effects on the effects channel, asked for by short ids. The settings' `music` mutes the music channel,
// `sound` decides whether stingers and effects start at all.
class SoundManager {
public:
  // `settings` are read at each request; `random` picks the battle tracks and the variants of effect families.
  SoundManager(engine::AudioBackend& audio, engine::Random& random, const GameVars& settings,
               engine::MainLoop& loop = engine::MainLoop::current());
  // Lets both channels go: their last sounds play on this manager's backend.
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Wraps every track and effect of `assets` once and makes both channels afresh.
  void init(const engine::AssetManager& assets);
  void playSound(const std::string& what);
  // Silences the music at once and forgets which music is wanted.
  void stopBgSound();
  // Applies the music setting to the music channel.
  void updateSounds();
  // True mutes the music for a while (an ad, the application in the background); false ends that.
  void handleSounds(bool muteTemporaryAll);

  // The sound wrapped for an asset ("menu_snd", "click_sfx"); null before init and for other names.
  std::shared_ptr<MSound> sound(const std::string& asset) const;

  // The music now wanted: empty, "menu" or "battle".
  std::string currentPlayingBg;

private:
  void playEffect(const std::string& id);
  int pick(int count);

  engine::AudioBackend& audio_;
  engine::Random& random_;
  const GameVars& settings_;
  engine::MainLoop& loop_;
  std::map<std::string, std::shared_ptr<MSound>> sounds_;
};
