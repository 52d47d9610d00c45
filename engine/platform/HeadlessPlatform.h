#pragma once

#include "engine/core/MemoryStorage.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/LocalRatingPrompt.h"
#include "engine/platform/LocalVideoAdNetwork.h"
#include "engine/platform/MemoryAnalytics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlLoader.h"

#include <optional>
#include <vector>

namespace engine {

// The platform of tests and of the headless driver: every device fact is settable, storage lives in memory,
// URL requests and opened URLs are recorded, and the test raises the device's events itself.
class HeadlessPlatform : public Platform {
public:
  explicit HeadlessPlatform(MainLoop& loop);

  std::string platformName() const override { return platformName_; }
  void setPlatformName(std::string name) { platformName_ = std::move(name); }
  // Throws std::runtime_error while the language is refused.
  std::string languageCode() const override;
  void setLanguageCode(std::string code) { languageCode_ = std::move(code); }
  // As a device whose language cannot be read: languageCode throws `reason`, until called with nothing.
  void refuseLanguageCode(std::optional<std::string> reason) { languageRefused_ = std::move(reason); }
  ScreenSize screenSize() const override { return screenSize_; }
  void setScreenSize(ScreenSize size) { screenSize_ = size; }

  void setKeepAwake(bool on) override { keepAwake_ = on; }
  bool keepAwake() const override { return keepAwake_; }

  MemoryStorage& storage() override { return storage_; }
  RecordingUrlLoader& urlLoader() override { return urls_; }
  // Records the address; refused addresses are not recorded.
  bool openUrl(const std::string& url) override;
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  LocalAdNetwork& adNetwork() override { return adNetwork_; }
  LocalVideoAdNetwork& videoAdNetwork() override { return videoAdNetwork_; }
  MemoryAnalytics& analytics() override { return analytics_; }
  LocalRatingPrompt& ratingPrompt() override { return ratingPrompt_; }
  LocalGameService& gameService() override { return gameService_; }
  std::string serviceBackends() const override;

  struct ShownMessage {
    std::string title;
    std::string message;
  };
  // Records the box instead of showing it.
  void showMessageBox(const std::string& title, const std::string& message) override;
  const std::vector<ShownMessage>& messageBoxes() const { return messageBoxes_; }

  void beginTextInput() override { textInputActive_ = true; }
  void endTextInput() override { textInputActive_ = false; }
  bool textInputActive() const override { return textInputActive_; }
  // Types `text` as the keyboard would; ignored while text input is off.
  void typeText(const std::string& text);
  void pressEditKey(TextEditKey key);

  void activate();
  void deactivate();
  void exit();
  void pressBack();

  void poll() override { urls_.poll(); }

private:
  std::string platformName_ = "desktop";
  std::string languageCode_ = "en";
  std::optional<std::string> languageRefused_;
  ScreenSize screenSize_{800, 600};
  bool keepAwake_ = false;
  bool textInputActive_ = false;
  MemoryStorage storage_;
  RecordingUrlLoader urls_;
  std::vector<std::string> openedUrls_;
  LocalAdNetwork adNetwork_;
  LocalVideoAdNetwork videoAdNetwork_;
  MemoryAnalytics analytics_;
  LocalRatingPrompt ratingPrompt_;
  LocalGameService gameService_;
  std::vector<ShownMessage> messageBoxes_;
};

} // namespace engine
