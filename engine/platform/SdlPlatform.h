#pragma once

#include "engine/platform/CurlUrlLoader.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/LocalRatingPrompt.h"
#include "engine/platform/LocalVideoAdNetwork.h"
#include "engine/platform/Platform.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

// The device through SDL2. poll() takes the application, keyboard and text events from SDL's queue and leaves
// the pointer and window events to the display.
class SdlPlatform : public Platform {
public:
  // Milliseconds since the epoch.
  using WallClock = std::function<double()>;
  static double systemTimeMs();

  // Storage goes to SDL_GetPrefPath(org, app) unless `storageFolder` is given. The loop's local time is
  // `wallClock` for as long as this platform lives, as a phone's is: the frame loop steps over long stalls, and
  // local time must not.
  SdlPlatform(MainLoop& loop, const std::string& org, const std::string& app, std::filesystem::path storageFolder = {},
              WallClock wallClock = systemTimeMs);
  ~SdlPlatform() override;

  std::string platformName() const override;
  std::string languageCode() const override;
  // The display's size, or the game window's once it is given: on a desktop the window is the game's screen.
  ScreenSize screenSize() const override;
  void useWindowSize(ScreenSize size) { windowSize_ = size; }

  void setKeepAwake(bool on) override;
  bool keepAwake() const override { return keepAwake_; }

  FileStorage& storage() override { return *storage_; }
  CurlUrlLoader& urlLoader() override { return urls_; }
  bool openUrl(const std::string& url) override;

  // No ad network, analytics service, rating prompt or game service is reachable from a desktop: local backends
  // take the requests, and analytics goes to "analytics.jsonl" in the user data folder.
  LocalAdNetwork& adNetwork() override { return adNetwork_; }
  LocalVideoAdNetwork& videoAdNetwork() override { return videoAdNetwork_; }
  JsonLinesAnalytics& analytics() override { return *analytics_; }
  LocalRatingPrompt& ratingPrompt() override { return ratingPrompt_; }
  LocalGameService& gameService() override { return gameService_; }
  std::string serviceBackends() const override;

  // The box has no parent window, so it shows whether or not the game's window is up.
  void showMessageBox(const std::string& title, const std::string& message) override;

  void beginTextInput() override;
  void endTextInput() override;
  bool textInputActive() const override;

  void poll() override;
  // Sleeps until an input or window event arrives, or `seconds` have passed. Events that no part of the game
  // takes are dropped first, so that they cannot end every wait at once.
  void waitForEvent(double seconds);

private:
  std::unique_ptr<FileStorage> storage_;
  CurlUrlLoader urls_;
  LocalAdNetwork adNetwork_;
  LocalVideoAdNetwork videoAdNetwork_;
  std::unique_ptr<JsonLinesAnalytics> analytics_;
  LocalRatingPrompt ratingPrompt_;
  LocalGameService gameService_;
  bool keepAwake_ = false;
  std::optional<ScreenSize> windowSize_;
};

} // namespace engine
