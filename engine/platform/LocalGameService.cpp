/*
 * Logs each request and, for sign-ins and score reports only, posts a result to the main loop;
 * achievements and leaderboards get no answer. The scripted result is copied when the request is
 * made, so changing playerName or scoreError afterwards affects later requests only.
 */
#include "engine/platform/LocalGameService.h"

#include "engine/core/MainLoop.h"

namespace engine {

void LocalGameService::signIn() {
  calls_.push_back("signIn");
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), name = playerName] {
    if (alive.expired())
      return;
    // Set before the signal so that handlers read the new state; a failed sign-in also clears an
    // earlier successful one.
    signedIn_ = name.has_value();
    if (name)
      signedIn.emit(*name);
    else
      signInFailed.emit("no account");
  });
}

void LocalGameService::submitScore(const std::string& leaderboardId, int score) {
  calls_.push_back("submitScore " + leaderboardId + " " + std::to_string(score));
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), error = scoreError] {
    if (alive.expired())
      return;
    if (error)
      scoreReportFailed.emit(*error);
    else
      scoreReported.emit();
  });
}

void LocalGameService::unlockAchievement(const std::string& achievementId) {
  calls_.push_back("unlockAchievement " + achievementId);
}

void LocalGameService::showLeaderboard(const std::string& leaderboardId) {
  calls_.push_back("showLeaderboard " + leaderboardId);
}

} // namespace engine
