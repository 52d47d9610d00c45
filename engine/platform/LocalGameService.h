#pragma once

#include "engine/platform/GameService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class MainLoop;

// A game service that reaches nothing: it records what it is asked ("signIn", "submitScore ID VALUE",
// "unlockAchievement ID", "showLeaderboard ID", "showAchievements", "enableAchievementBanners") and answers on a
// later turn of the loop as scripted. Unscripted, the device has no service.
class LocalGameService : public GameService {
public:
  explicit LocalGameService(MainLoop& loop) : loop_(loop) {}

  bool isSupported = false;
  bool isOffered = true;
  // The name a sign-in answers with; none: the sign-in fails.
  std::optional<std::string> playerName;
  // A score report fails with this error number.
  std::optional<int> scoreError;
  void setSignedIn(bool on) { signedIn_ = on; }
  const std::vector<std::string>& calls() const { return calls_; }

  bool supported() const override { return isSupported; }
  bool offered() const override { return isOffered; }
  bool isSignedIn() const override { return signedIn_; }
  void signIn() override;
  void enableAchievementBanners() override { calls_.push_back("enableAchievementBanners"); }
  void submitScore(const std::string& leaderboardId, int score) override;
  void unlockAchievement(const std::string& achievementId) override;
  void showLeaderboard(const std::string& leaderboardId) override;
  void showAchievements() override { calls_.push_back("showAchievements"); }

private:
  MainLoop& loop_;
  bool signedIn_ = false;
  std::vector<std::string> calls_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
