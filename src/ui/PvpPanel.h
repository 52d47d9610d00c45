#pragma once

#include "engine/core/Random.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
class TextField;
} // namespace engine

namespace zembra {
class Movie;
}

class MovieCreator;
class Ui;

// The PvP panel: the nickname field, the random search (from level 5, for 15 energy) and a friend's private-room
// search, the cancel and back buttons with the searching look, and the status line of the room search; and the
// reconnecting notice that the match lays over the screen while a dropped connection is repaired.
class PvpPanel {
public:
  PvpPanel(Ui& ui, MovieCreator& movies);

  std::shared_ptr<engine::Sprite> panel;
  zembra::Movie& art() const { return *art_; }

  // Opens the panel in its idle look with the nickname field filled, or hides it.
  void showPvp(bool show);
  // The status line for the status key `txt`; the empty text clears it. With showIfNotUpdated it changes only
  // while no status has been set since `updated` was cleared.
  void updatePvpText(bool& updated, const std::string& txt, bool showIfNotUpdated, const std::string& moreTxt);
  void setupLang(const std::string& font);

  // The private-room dialog answered with `roomName`: the nickname kept, the room named, and the search in that
  // room started, free and at any level.
  void challengeFriend(const std::string& roomName);

  // The idle look again, the status line and the room link untouched.
  void cancelSearchPvp();
  void showReconnecting(bool show);

  void onPvpSearchButtonTriggered();
  void onChallengeFriendButtonTriggered();
  void onPvpCancelButtonTriggered();
  void onPvpBackButtonTriggered();

private:
  void showSearching(bool searching);
  // Keeps what the nickname field holds as the PvP nickname; a blank field means the creature's own name.
  void applyNickname();
  // Below level 5 the random search is locked and the status line says so; answers whether it is open.
  bool applyLevelGate();
  zembra::Movie& skull(int number) const;
  // The skulls for the streak, and the champion's cup at four wins in a row.
  void runStreakTrack();
  // The skull to `frame` (-1: none) with its sound unless `silent`, then it settles from a larger scale.
  void animateSkull(zembra::Movie& skull, int frame = -1, bool silent = false);
  // Four wins in a row paid: the track starts again, 400 coins and the champion's dialog.
  void resetAllSkulls();

  Ui& ui_;
  MovieCreator& movies_;
  std::shared_ptr<zembra::Movie> art_;
  std::shared_ptr<engine::TextField> nickname_;
  std::shared_ptr<engine::TextField> statusText_;
  std::shared_ptr<engine::TextField> energyCost_;
  // Cosmetic draws: the digits that complete a short room name.
  engine::Random random_;
};
