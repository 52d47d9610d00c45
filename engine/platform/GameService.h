#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace engine {

// The platform's game service: sign-in, one leaderboard, achievements. Reports arrive through the signals on the
// main loop's thread.
class GameService {
public:
  virtual ~GameService() = default;

  // The signed-in player's display name.
  Signal<std::string> signedIn;
  Signal<std::string> signInFailed;
  Signal<> scoreReported;
  // The service's error number.
  Signal<int> scoreReportFailed;

  // The device can run the service at all, and the system offers it now.
  virtual bool supported() const = 0;
  virtual bool offered() const = 0;
  virtual bool isSignedIn() const = 0;
  virtual void signIn() = 0;
  virtual void enableAchievementBanners() = 0;
  virtual void submitScore(const std::string& leaderboardId, int score) = 0;
  virtual void unlockAchievement(const std::string& achievementId) = 0;
  virtual void showLeaderboard(const std::string& leaderboardId) = 0;
  virtual void showAchievements() = 0;
};

} // namespace engine
