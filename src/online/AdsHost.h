#pragma once

#include <string>

namespace engine {
class AssetManager;
class Sprite;
} // namespace engine
struct GameVars;

// What the ads front asks of the game: the scene shown and its continuations, the music, the loading overlay,
// dialogs, saving and the root object the house ads are laid on. The game implements it; the front never reaches
// into the screens itself.
class AdsHost {
public:
  virtual ~AdsHost() = default;
  // The full name of the scene on screen ("scenes::MapScene", ...); empty when no scene is shown.
  virtual std::string shownScene() const = 0;
  // The continuations, each called only while its scene is the one shown.
  virtual void startTheGame() = 0;
  virtual void continueSetupMap() = 0;
  virtual void continueSetupCreature() = 0;
  // A rewarded video's outcome ("complete", "closed") for the battle, when it is shown.
  virtual void rewardComplete(const std::string& result) = 0;
  // Mutes (true) or brings back the music the screen wants (false).
  virtual void handleSounds(bool mute) = 0;
  // Sets the music as the music setting says.
  virtual void updateSounds() = 0;
  virtual void hideLoading() = 0;
  // The OK-only error dialog with this exact text.
  virtual void showError(const std::string& text) = 0;
  virtual void save() = 0;
  virtual GameVars& gameVars() = 0;
  virtual engine::Sprite& root() = 0;
  virtual engine::AssetManager& assets() = 0;
  // Side margin of the 800-wide design area.
  virtual double margin() const = 0;
};
