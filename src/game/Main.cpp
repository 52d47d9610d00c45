#include "game/Main.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Files.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Fonts.h"
#include "engine/display/Image.h"
#include "engine/display/Texture.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "utils/ProgressBar.h"
#include "zembra/display/LibraryLoader.h"

#include <algorithm>
#include <malloc.h>
#include <optional>
#include <vector>

Main* Main::inst = nullptr;

namespace {

// Larger blocks are mapped on their own (glibc's default threshold, held fixed).
constexpr int kMapBlocksFrom = 128 * 1024;

constexpr const char* kFirstQueue[] = {"assets/audio", "assets/textures", "assets/particals", "assets/pauseShop.zip"};

// The five embedded font families, each from the file of its name in assets/fonts.
constexpr const char* kFontFamilies[] = {"A_Machine", "Anton", "UKIJKuYB", "GarudaBold", "ArimoBold"};
// The device's own sans serif ("_sans"), used for Chinese and Hindi. A phone's covers every script; the first face
// here has neither Latin letters nor Devanagari, which come from the others.
constexpr const char* kSansFaces[] = {"DroidSansFallback", "NotoSansDevanagari", "ArimoBold"};

} // namespace

double Main::stageWidthFor(double screenWidth, double screenHeight) {
  return StageWidth * (screenWidth / screenHeight) / (static_cast<double>(StageWidth) / StageHeight);
}

double Main::marginFor(double screenWidth, double screenHeight) {
  const double fitted = std::min(screenWidth, screenHeight * StageWidth / StageHeight);
  return StageWidth * ((screenWidth - fitted) / 2) / fitted;
}

Main::Main(engine::Services services, std::filesystem::path appFolder)
    : _services(services), _appFolder(std::move(appFolder)) {
  inst = this;
#ifdef __GLIBC__
  // A picture's pixels live only from its decode to its upload. glibc would raise its threshold for mapping large
  // blocks to the size of the first one freed, and then keep every later one in a heap that never shrinks back; a
  // fixed threshold gives each decode's memory back to the system as soon as it is freed.
  mallopt(M_MMAP_THRESHOLD, kMapBlocksFrom);
#endif
  registerFonts();
  const engine::ScreenSize screen = _services.platform.screenSize();
  mX = marginFor(screen.width, screen.height);
  _engine =
      std::make_unique<engine::Engine>(_services, stageWidthFor(screen.width, screen.height), StageHeight, [this] {
        _game = std::make_shared<Game>();
        return _game;
      });
  _engine->setViewport(screen.width, screen.height);
  zembra::LibraryLoader::setContentScaleFactor(_engine->contentScaleFactor());
  _engine->polling.connect({this, 5}, [this] {
    if (_game)
      _game->appWarp.poll();
  });
  _engine->rootCreated.connect({this, 0}, [this] { onRootCreated(); });
  _engine->start();
  showLoadingPicture();

  // Every platform here reports its lifecycle and back key (the desktop maps minimising and Escape), so the
  // handlers are connected everywhere and a closed window still saves.
  engine::Platform& platform = _services.platform;
  platform.activated.connect({this, 1}, [this] { onActivate(); });
  platform.deactivated.connect({this, 2}, [this] { onDeactivate(); });
  platform.exiting.connect({this, 3}, [this] { onDeactivate(); });
  platform.backKey.connect({this, 4}, [this] { onBackKey(); });
  if (platform.platformName() != "desktop")
    platform.setKeepAwake(true);
}

Main::~Main() {
  engine::Platform& platform = _services.platform;
  for (int tag = 1; tag <= 4; ++tag) {
    const engine::ListenerKey key{this, tag};
    platform.activated.disconnect(key);
    platform.deactivated.disconnect(key);
    platform.exiting.disconnect(key);
    platform.backKey.disconnect(key);
  }
  _removeLoadingTimer.reset();
  // Children leave while the root is still owned, so that whatever lets go of them later finds no parent.
  if (_game) {
    _game->removeChildren(true);
    _game->dispose();
  }
  _engine.reset();
  _game.reset();
  if (inst == this)
    inst = nullptr;
}

void Main::registerFonts() {
  // A missing file is traced; its texts are drawn with the device's font, whose glyphs may not cover them.
  const auto fontFile = [this](const std::string& name) -> std::optional<std::string> {
    const auto path = _appFolder / "assets" / "fonts" / (name + ".ttf");
    std::error_code error;
    if (std::filesystem::exists(path, error))
      return path.string();
    engine::trace("Missing font: no file " + path.string());
    return std::nullopt;
  };
  for (const char* family : kFontFamilies)
    if (const auto path = fontFile(family))
      engine::Fonts::registerFamily(family, *path);
  bool first = true;
  for (const char* face : kSansFaces) {
    const auto path = fontFile(face);
    if (!path)
      continue;
    if (first)
      engine::Fonts::registerFamily("_sans", *path);
    else
      engine::Fonts::addFallback("_sans", *path);
    first = false;
  }
}

void Main::showLoadingPicture() {
  engine::Sprite& layer = _engine->nativeOverlay();
  const auto path = _appFolder / "assets" / "textures" / "loading_background.jpg";
  try {
    _loadingPicture = std::make_shared<engine::Image>(engine::Texture::fromEncoded(engine::readFile(path)));
    _loadingPicture->setSmoothing(true);
    _loadingPicture->setPosition(-400 + mX, 0);
    layer.addChild(_loadingPicture);
  } catch (const std::exception& e) {
    engine::trace("loading picture: " + path.string() + ": " + e.what());
  }
  const engine::ScreenSize screen = _services.platform.screenSize();
  _progressBar = ProgressBar::create(screen.width, 10);
  if (_services.platform.platformName() == "ios")
    _progressBar->setY(StageHeight - _progressBar->height());
  layer.addChild(_progressBar);
}

void Main::onRootCreated() {
  _assets = std::make_unique<engine::AssetManager>(_appFolder, 1, &_services.platform.urlLoader(), _services.loop);
  for (const char* path : kFirstQueue)
    _assets->enqueue(path);
  _assets->loadQueue([this](double ratio) {
    _progressBar->setRatio(ratio);
    if (ratio < 1)
      return;
    _removeLoadingTimer = std::make_unique<engine::Timer>(150, 1, _services.loop);
    _removeLoadingTimer->onTimer = [this] {
      for (auto* shown : {static_cast<engine::DisplayObject*>(_loadingPicture.get()),
                          static_cast<engine::DisplayObject*>(_progressBar.get())})
        if (shown)
          shown->removeFromParent(true);
      _loadingPicture.reset();
      _progressBar.reset();
    };
    _removeLoadingTimer->start();
    _game->start(*_assets);
  });
}

void Main::exitWithMissingFile(const std::string& file, const std::string& reason) {
  engine::Platform& platform = _services.platform;
  platform.showMessageBox("Korvaxa 2", "Korvaxa 2 cannot start: the file " + file + " could not be loaded (" + reason +
                                           ").\nInstalling the game again should bring it back.");
  platform.requestExit(1);
}

void Main::onActivate() {
  _engine->start();
  if (_game)
    engine::runGuarded([this] { _game->onActivated(); });
}

void Main::onDeactivate() {
  _engine->stop();
  if (_game)
    engine::runGuarded([this] { _game->onDeactivated(); });
}

void Main::onBackKey() {
  if (!_game)
    return;
  if (_game->currentShowingScene == "mainMenu") {
    onDeactivate();
    _services.platform.requestExit();
    return;
  }
  engine::runGuarded([this] { _game->onBackKey(); });
}

void Main::loadAsset(engine::AssetManager& assets, const std::string& path,
                     std::function<void(const std::string&)> onComplete, const std::string& onCompleteParam) {
  assets.enqueue(path);
  assets.loadQueue([onComplete = std::move(onComplete), onCompleteParam](double ratio) {
    if (ratio == 1 && onComplete)
      onComplete(onCompleteParam);
  });
}

void Main::removeAsset(engine::AssetManager& assets, const std::string& id, const std::string& assetType) {
  if (assetType == "byteArray")
    assets.removeByteArray(id);
  else if (assetType == "texture")
    assets.removeTexture(id);
}
