#pragma once

#include "engine/platform/Engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AssetManager;
class Image;
class Timer;
} // namespace engine

class Game;
class ProgressBar;

// The application's entry object: sizes the stage to the screen, makes the display engine with Game as its
// root, shows the loading picture and bar, loads the first assets and hands them to Game::start.
class Main {
public:
  // `appFolder` is the application folder that holds "assets/".
  Main(engine::Services services, std::filesystem::path appFolder);
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  static Main* inst;

  // Side margin of the 800-wide design area in stage units.
  double mX = 0;
  // The running game's side margin; 0 before Main exists (headless pieces built alone).
  static double margin() { return inst ? inst->mX : 0; }

  engine::Engine& engine() { return *_engine; }

  // The game cannot go on without `file` (the overlay library holds the art of its own error dialog): the
  // system's message box names the file, and the application ends with a failure status.
  void exitWithMissingFile(const std::string& file, const std::string& reason);
  const std::shared_ptr<Game>& game() const { return _game; }

  // Queues one file or archive of the application folder (`path` relative to it, as "assets/map.zip"), starts
  // the queue and calls onComplete(onCompleteParam) once the queue reports progress 1.
  static void loadAsset(engine::AssetManager& assets, const std::string& path,
                        std::function<void(const std::string&)> onComplete, const std::string& onCompleteParam = "");
  // "byteArray" frees the byte array `id`, "texture" the texture `id`; any other kind does nothing.
  static void removeAsset(engine::AssetManager& assets, const std::string& id,
                          const std::string& assetType = "byteArray");

  // The stage width for a screen of W x H pixels, and the side margin that goes with it.
  static double stageWidthFor(double screenWidth, double screenHeight);
  static double marginFor(double screenWidth, double screenHeight);

private:
  static constexpr int StageWidth = 800;
  static constexpr int StageHeight = 600;

  void onRootCreated();
  void showLoadingPicture();
  void registerFonts();
  void onActivate();
  void onDeactivate();
  void onBackKey();

  engine::Services _services;
  std::filesystem::path _appFolder;
  std::unique_ptr<engine::Engine> _engine;
  std::shared_ptr<Game> _game;
  std::unique_ptr<engine::AssetManager> _assets;
  std::shared_ptr<engine::Image> _loadingPicture;
  std::shared_ptr<ProgressBar> _progressBar;
  std::unique_ptr<engine::Timer> _removeLoadingTimer;
};
