#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}
namespace zembra {
class Movie;
}
struct CupLevel;

namespace scenes {

class MapScene;

// The map's cup panel: a cup's five fights as rows over a dark plate, each with its enemy, level and risk, the
// next one to fight glowing; a fight started for energy, the won cup offered again for coins.
class CupPanel {
public:
  // What a row's risk label says, by the enemy's level against the creature's.
  struct RiskLevel {
    std::string txt;
    std::uint32_t color = 0;
  };

  explicit CupPanel(MapScene& map);

  // Opens the panel on the cup `id`; after a won fight `justUnlocked` animates the enemy `justUnlockedEnemy`
  // beaten and the next one unlocked.
  void setupTorn(const std::string& id, bool justUnlocked = false, int justUnlockedEnemy = -1);
  RiskLevel calculateRiskLevel(int enemyLvl) const;
  // The cup dot the panel was opened from, whose look a replay resets.
  void openedFrom(std::shared_ptr<zembra::Movie> dot) { lastLevelDot = std::move(dot); }

  std::shared_ptr<engine::Sprite> torn_mc;
  bool torn_mc_visible = false;

private:
  void setRowTouch(zembra::Movie& row, bool on);
  void playCompleteAnimation(const CupLevel& cup, int index);
  void playUnlockAnimation(const CupLevel& cup, int index);
  void onTornItButtonTriggered(zembra::Movie& row);
  void onTornItPlayAgainButtonTriggered();
  void onBackButtonTornTriggered();

  MapScene& map_;
  std::shared_ptr<zembra::Movie> _replay;
  std::shared_ptr<zembra::Movie> lastLevelDot;
};

} // namespace scenes
