#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace engine {

class AdNetwork;
class Analytics;
class GameService;
class MainLoop;
class RatingPrompt;
class Storage;
class UrlLoader;
class VideoAdNetwork;

struct ScreenSize {
  int width = 0;
  int height = 0;
};

enum class TextEditKey { Backspace, Enter };

// What the game asks of the device, with an SDL backend (SdlPlatform) and a headless one (HeadlessPlatform).
// Every announcement runs on the main loop's thread.
class Platform {
public:
  explicit Platform(MainLoop& loop) : loop_(loop) {}
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Signal<> activated;
  Signal<> deactivated;
  Signal<> exiting;
  // The hardware back key (Android) or Escape.
  Signal<> backKey;
  // Text typed while text input is on (UTF-8), and its editing keys.
  Signal<std::string> textInput;
  Signal<TextEditKey> textEditKey;

  // "ios", "android" or "desktop".
  virtual std::string platformName() const = 0;
  // The device's language as the game's table expects it: "en", "ru", ... and "zh-CN" or "zh-TW" for Chinese.
  virtual std::string languageCode() const = 0;
  // The full-screen size in pixels.
  virtual ScreenSize screenSize() const = 0;
  // Local time in milliseconds since the epoch.
  double timeMs() const;

  virtual void setKeepAwake(bool on) = 0;
  virtual bool keepAwake() const = 0;

  virtual Storage& storage() = 0;
  virtual UrlLoader& urlLoader() = 0;
  // Opens a web page or a store link (see isOpenableUrl) in the system's browser or store; answers false when
  // the address is refused or the system cannot open it.
  virtual bool openUrl(const std::string& url) = 0;

  // The services that no device here has (the two ad networks, analytics, the store's rating prompt, the game
  // service); each backend records what it is asked, and names itself in serviceBackends.
  virtual AdNetwork& adNetwork() = 0;
  virtual VideoAdNetwork& videoAdNetwork() = 0;
  virtual Analytics& analytics() = 0;
  virtual RatingPrompt& ratingPrompt() = 0;
  virtual GameService& gameService() = 0;
  // One line naming those backends, for the trace.
  virtual std::string serviceBackends() const = 0;

  // Shows a failure in the system's own message box, for when the game cannot show it itself (the art of its
  // dialog is what is missing); returns once the box is dismissed.
  virtual void showMessageBox(const std::string& title, const std::string& message) = 0;

  virtual void beginTextInput() = 0;
  virtual void endTextInput() = 0;
  virtual bool textInputActive() const = 0;

  // Asks the application to end (the back key on the title screen); the application's loop checks it. A failure
  // gives the status the process ends with; a later ordinary request keeps it.
  void requestExit(int status = 0) {
    exitRequested_ = true;
    if (status != 0)
      exitStatus_ = status;
  }
  bool exitRequested() const { return exitRequested_; }
  int exitStatus() const { return exitStatus_; }

  // Called once a frame: takes the device's events and moves URL transfers on.
  virtual void poll() = 0;

  MainLoop& loop() const { return loop_; }

private:
  MainLoop& loop_;
  bool exitRequested_ = false;
  int exitStatus_ = 0;
};

// Maps an SDL-style locale (language "zh", country "TW") to the device code of Platform::languageCode.
std::string deviceLanguageCode(const std::string& language, const std::string& country);

} // namespace engine
