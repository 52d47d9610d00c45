#pragma once

#include "model/Trophies.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class DisplayObjectContainer;
class Event;
class Sprite;
} // namespace engine

namespace scenes {

class MapScene;

// The map's trophy room: the twelve trophies on their shelf, black with a pale glow until earned, each naming
// itself and its rule while a finger rests on it.
class TrophyRoom {
public:
  using TrophyRow = Trophy;

  explicit TrophyRoom(MapScene& map);

  // Shown over the map (each trophy earned so far lit) or taken away, the map back in its mode.
  void showTrophy_mc(bool show);
  int getNoOfCupCoordsById(const std::string& id) const;
  const TrophyRow& getCupCoordsByNo(int no) const;
  void dispose();

  std::shared_ptr<engine::Sprite> trophy_mc;
  std::vector<TrophyRow> cupCoords;

private:
  void onCupAcivButtonTriggered(engine::Event& event, engine::DisplayObjectContainer& holder);
  void onTrophyBackButtonTriggered();

  MapScene& map_;
};

} // namespace scenes
