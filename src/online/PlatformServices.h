#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameService;
}
class AdsHost;

// The platform game service's front: sign-in, the leaderboard of PvP points and the ten achievements, each
// addressed by its field name ("ach1_id" ... "ach10_id"). A call made while the player is not signed in starts
// the sign-in; an achievement asked for then is kept and sent after the next sign-in, so it is not lost.
class PlatformServices {
public:
  struct Ids {
    std::string LEADERBOARD_ID;
    std::array<std::string, 10> achievements; // ach1_id ... ach10_id
  };

  PlatformServices(engine::GameService& service, AdsHost& host, Ids ids);
  virtual ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  void signIn();
  void submitScore(int num);
  void unlockAchievement(const std::string& id);
  void showLeaderboard();
  void showAchievements();

  const Ids& ids() const { return ids_; }

protected:
  // Whether the device runs the service now: when not, every call is dropped.
  virtual bool usable() const;
  virtual void signedIn(const std::string& playerName);

  engine::GameService& service_;
  AdsHost& host_;

private:
  // Whether the call may go on; otherwise the sign-in is started.
  bool passSignIn();

  Ids ids_;
  std::vector<std::string> pendingAchievements_;
};
