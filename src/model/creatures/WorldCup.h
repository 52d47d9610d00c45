#pragma once

#include "model/creatures/ContinentCoord.h"
#include "model/creatures/CupTournament.h"
#include "model/creatures/WonEvent.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

struct TutorialFlags;

// A playable creature's own world-cup campaign: six continents of four cups of five fights, each fight with
// its reward, the progress flags, and the map points of continents and cups. Created in the starting state,
// where only "europe1" is open. The save record writes and restores the flags by position, so the order of
// continents, cups and fights is part of the save format.
class WorldCup {
public:
  // A lookup's answer: the stored record itself (callers change flags through it), or null.
  using CoordRef = std::variant<std::nullptr_t, ContinentCoord*, CupCoord*>;
  using TournamentRef = std::variant<std::nullptr_t, CupTournament*, CupLevel*>;
  // The position of a cup: continent index i (0..5) and cup index j (0..3).
  struct IJ {
    int i = 0;
    int j = 0;
    bool operator==(const IJ&) const = default;
  };

  // The replay of a completed cup costs this many coins.
  static constexpr int replayPrice = 300;

  WorldCup();

  // The lookups scan the continents in order, each continent's own id before its cups, and match whole ids.
  CoordRef getCoordById(const std::string& id);
  TournamentRef getTournamentById(const std::string& id);
  std::optional<IJ> getTournamentIJById(const std::string& id) const;

  // Marks the first fight not yet won of the cup `id`; after the final, completes the cup and opens the next
  // cup or continent. New news replaces `lastWonObj` (dropping its challenge result); without news it stays as
  // it was. The map tutorial moves from its first step to its second. An id that names no cup marks nothing.
  void winTour(const std::string& id, TutorialFlags& tutorial, WonEvent& lastWonObj);

  // The world map's paid replay of a completed cup: takes the price from `money`, sets `started` and clears the
  // five fights. False, with nothing changed, when the cup is not completed or the coins do not reach.
  bool replayCup(const std::string& id, int& money);

  std::vector<ContinentCoord> coords;
  std::vector<CupTournament> tournament;

private:
  CupLevel* cupById(const std::string& id);
};
