/*
 * Turns short ids into playback. init wraps each listed asset it can load in an MSound, stored by
 * asset name; playSound sorts an id into stinger, menu, battle, numbered family or plain effect
 * and hands the sound to MBG or MSFX. currentPlayingBg ties requests together: it keeps a repeated
 * menu request from restarting the track and tells handleSounds whether there is music to bring
 * back.
 */
#include "sound/SoundManager.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "model/GameVars.h"
#include "sound/MBG.h"
#include "sound/MSFX.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

struct Track {
  std::string_view asset;
  int loops;
  double volume;
};

constexpr Track kTracks[] = {
    {"intro_snd", 0, 1},        {"prefight_snd", 0, 0.8},   {"menu_snd", 9999, 0.5},
    {"battle1_snd", 9999, 0.4}, {"battle2_snd", 9999, 0.4}, {"battle3_snd", 9999, 0.4},
};

// Played once at full volume; the asset is the id followed by "_sfx".
constexpr std::string_view kEffects[] = {
    "roar1",        "roar2",    "roar3",     "roar4",         "roar5",      "roar6",      "roar7",    "roar8",
    "roar9",        "arm1",     "arm2",      "arm3",          "arm4",       "arm5",       "arm6",     "leg1",
    "leg2",         "leg3",     "leg4",      "leg5",          "leg6",       "leg7",       "leg8",     "leg9",
    "crit1",        "crit2",    "crit3",     "crit4",         "crit5",      "electro1",   "electro2", "electro3",
    "electro4",     "click",    "coin",      "eagle",         "laser",      "stun",       "move",     "yourTurn",
    "yourTurn2",    "win",      "lose",      "mutateStation", "steam1",     "selectGene", "refresh",  "use",
    "swoosh",       "open",     "openFinal", "tutorial",      "attackbuff", "bersbuff",   "defbuff",  "kritbuff",
    "poisondebuff", "healbuff", "otherbuff",
};

// Families whose id plays one of its numbered variants at random.
struct Family {
  std::string_view id;
  int variants;
};

// Each count has to match the numbered ids in kEffects, or a variant is never picked or not found.
constexpr Family kFamilies[] = {{"roar", 9}, {"arm", 6}, {"leg", 9}, {"crit", 5}, {"electro", 4}};

constexpr int kBattleTracks = 3;

} // namespace

SoundManager::SoundManager(engine::AudioBackend& audio, engine::Random& random, const GameVars& settings,
                           engine::MainLoop& loop)
    : audio_(audio), random_(random), settings_(settings), loop_(loop) {}

SoundManager::~SoundManager() {
  MBG::dispose();
  MSFX::dispose();
}

void SoundManager::init(const engine::AssetManager& assets) {
  sounds_.clear();
  const auto wrap = [&](const std::string& asset, int loops, double volume) {
    auto decoded = assets.getSound(asset);
    // A missing file is traced and skipped, so sound() returns null for it and callers check
    // before playing.
    if (!decoded) {
      engine::trace("Sound " + asset + " is missing: no file " + asset + ".wav, .ogg or .mp3 in assets/audio");
      return;
    }
    sounds_[asset] = std::make_shared<MSound>(audio_, std::move(decoded), loops, volume, loop_);
  };
  for (const Track& track : kTracks)
    wrap(std::string(track.asset), track.loops, track.volume);
  for (std::string_view effect : kEffects)
    wrap(std::string(effect) + "_sfx", 0, 1);
  MBG::init();
  MSFX::init();
}

std::shared_ptr<MSound> SoundManager::sound(const std::string& asset) const {
  const auto found = sounds_.find(asset);
  return found == sounds_.end() ? nullptr : found->second;
}

int SoundManager::pick(int count) {
  // With count 9, a draw of 0.5 gives floor(5.5) = 5. The clamp keeps a draw of exactly 1 at 9
  // instead of 10.
  return std::clamp(static_cast<int>(std::floor(random_.next() * count + 1)), 1, count);
}

void SoundManager::playSound(const std::string& what) {
  engine::trace("playSound: " + what);
  if (what == "intro" || what == "prefight") {
    if (settings_.sound)
      if (auto stinger = sound(what + "_snd"))
        MSFX::play(stinger);
    return;
  }
  if (what == "menu") {
    if (currentPlayingBg != "menu") {
      stopBgSound();
      if (auto track = sound("menu_snd"))
        MBG::play(track);
      // Set after stopBgSound, which clears it, and also when the track is missing.
      currentPlayingBg = "menu";
    }
    return;
  }
  if (what == "battle") {
    // Unlike the menu, each battle request starts over with a newly picked track.
    stopBgSound();
    if (auto track = sound("battle" + std::to_string(pick(kBattleTracks)) + "_snd"))
      MBG::play(track);
    currentPlayingBg = "battle";
    return;
  }
  for (const Family& family : kFamilies) {
    if (what == family.id) {
      // Drawn even with sound off, so the setting does not change how many random numbers are
      // used.
      const int n = pick(family.variants);
      if (settings_.sound)
        playEffect(what + std::to_string(n));
      return;
    }
  }
  if (settings_.sound)
    playEffect(what);
}

void SoundManager::playEffect(const std::string& id) {
  if (auto effect = sound(id + "_sfx"))
    MSFX::play(effect);
  else
    engine::trace("playSound: no effect " + id);
}

void SoundManager::stopBgSound() {
  // Refreshes the mute flag from the settings first, so a track requested next starts only if
  // music is on.
  updateSounds();
  currentPlayingBg.clear();
  MBG::stop();
}

void SoundManager::updateSounds() {
  MBG::setMute(!settings_.music);
}

void SoundManager::handleSounds(bool muteTemporaryAll) {
  if (muteTemporaryAll) {
    MBG::setMute(true);
    return;
  }
  // The end of a temporary mute brings music back only if the setting allows it and a track is
  // wanted.
  if (settings_.music && !currentPlayingBg.empty())
    MBG::setMute(false);
}
