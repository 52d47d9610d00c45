/*
 * Builds the trophy room once as a separate sprite tree and swaps it in over the map on demand.
 * The constructor creates a darkened holder for each table row; showing the room strips the
 * filters from earned trophies, hides the map and starts the particles. The back button runs the
 * same method the other way. The name "cup" plus a number links row, picture and holder, and the
 * touch handler reads the number back from it.
 */
#include "scenes/TrophyRoom.h"

#include "engine/display/Filter.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Game.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/MapKit.h"
#include "scenes/MapScene.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <stdexcept>

namespace scenes {

using namespace mapkit;

namespace {

// The pale blue-grey glow of a trophy not yet earned.
constexpr std::uint32_t kTrophyGlow = 0xD2DEE7;

} // namespace

TrophyRoom::TrophyRoom(MapScene& map) : map_(map) {
  cupCoords.assign(Trophies::table.begin(), Trophies::table.end());
  trophy_mc = std::make_shared<engine::Sprite>();
  trophy_mc->setName("trophy_mc");
  auto background = Game::picture("background");
  background->setX(-400);
  trophy_mc->addChild(background);
  auto layer = std::make_shared<engine::Sprite>();
  layer->setName("ptsp");
  trophy_mc->addChild(layer);
  trophy_mc->addChild(Game::picture("trophy_bg"));
  // Counting down adds low numbers last, so they lie in front where cups overlap. The table must
  // hold each number from 0 to its size minus one, or the lookup throws.
  for (int no = static_cast<int>(cupCoords.size()) - 1; no >= 0; --no) {
    const TrophyRow& row = getCupCoordsByNo(no);
    auto holder = std::make_shared<engine::Sprite>();
    holder->setName("cup" + std::to_string(no));
    holder->setPosition(row.x, row.y);
    // Two nested sprites keep the effects apart: the inner one is blackened, while the glow sits
    // on the holder and keeps its own colour.
    auto inner = std::make_shared<engine::Sprite>();
    inner->setName("sp");
    inner->addChild(Game::picture("cup" + std::to_string(no)));
    engine::ColorMatrixFilter black;
    black.adjustBrightness(-1);
    inner->setFilters({black});
    holder->addChild(inner);
    engine::GlowFilter glowing;
    glowing.color = kTrophyGlow;
    holder->setFilters({glowing});
    // The raw pointer avoids a cycle: a shared one, stored in the holder's own listener, would
    // keep the holder alive.
    holder->addEventListener(engine::Event::TOUCH, [this, target = holder.get()](engine::Event& event) {
      onCupAcivButtonTriggered(event, *target);
    });
    trophy_mc->addChild(holder);
  }
  auto back = map_._movieCreator->createMovie("menu_back_btn_1");
  back->setName("btn_back");
  back->setPosition(5, 401);
  showButtonFrame(*back, false);
  caption(*back, "btn_back", "orange", -5);
  onPress(*back, [this] { onTrophyBackButtonTriggered(); });
  trophy_mc->addChild(back);
}

// An unknown id gives -1, whereas getCupCoordsByNo throws on an unknown number.
int TrophyRoom::getNoOfCupCoordsById(const std::string& id) const {
  for (const TrophyRow& row : cupCoords)
    if (row.id == id)
      return row.no;
  return -1;
}

const TrophyRoom::TrophyRow& TrophyRoom::getCupCoordsByNo(int no) const {
  for (const TrophyRow& row : cupCoords)
    if (row.no == no)
      return row;
  throw std::out_of_range("no trophy " + std::to_string(no));
}

void TrophyRoom::showTrophy_mc(bool show) {
  if (!show) {
    // The tree is detached but not disposed, so the next visit reuses it with its lit trophies.
    trophy_mc->removeFromParent();
    map_.map_mc->setVisible(true);
    map_.ui_mc->setVisible(true);
    map_.setupMode(map_.mapMode);
    return;
  }
  Game::inst->_ui->showTutorialTip(false);
  const auto creature = [](const char* name) {
    // The cast yields null for anything that is not a PlayableCreature, so the progress can carry
    // null creatures.
    return dynamic_cast<const PlayableCreature*>(CreaturesManager::inst->getInst(name));
  };
  const TrophyProgress progress{Game::inst->gameVars, creature("dog"), creature("cat"), creature("rat"),
                                creature("turtle")};
  // A trophy lit once stays lit for the rest of the visit.
  for (const TrophyRow& row : cupCoords)
    if (Trophies::earned(row, progress)) {
      auto* holder =
          static_cast<engine::DisplayObjectContainer*>(trophy_mc->getChildByName("cup" + std::to_string(row.no)));
      holder->setFilters({});
      holder->getChildByName("sp")->setFilters({});
    }
  map_.map_mc->setVisible(false);
  map_.ui_mc->setVisible(false);
  // Must come before the room's own particles are added below, or it would stop them too.
  Game::inst->particleManager->stopAllParticleSystems();
  map_.addChild(trophy_mc);
  // Added after the room so that it lies above it.
  map_.addChild(map_.up);
  // This layer sits between the background and "trophy_bg", so cupparticle2 plays behind that
  // picture and cupparticle1 in front of the cups.
  auto& layer = static_cast<engine::DisplayObjectContainer&>(childIn(*trophy_mc, "ptsp"));
  Game::inst->particleManager->addBParticle(layer, "cupparticle2", 400, 0, engine::ParticleSystem::kEndless);
  Game::inst->particleManager->addBParticle(*trophy_mc, "cupparticle1", 400, 300, engine::ParticleSystem::kEndless);
}

void TrophyRoom::onCupAcivButtonTriggered(engine::Event& event, engine::DisplayObjectContainer& holder) {
  // The phases alone decide: a finger down on the trophy opens its tooltip, a finger lifted anywhere closes it.
  const auto& touch = static_cast<engine::TouchEvent&>(event);
  if (touch.getTouch(holder, engine::TouchPhase::Began)) {
    // Drops the three letters of "cup": "cup11" gives trophy 11.
    const TrophyRow& row = getCupCoordsByNo(std::stoi(holder.name().substr(3)));
    Game::inst->_ui->showTip(true, row.nametxt, row.txt, holder.x() + holder.width() / 2, holder.y() + 40);
  } else if (touch.getTouch(holder, engine::TouchPhase::Ended)) {
    Game::inst->_ui->showTip(false);
  }
}

void TrophyRoom::onTrophyBackButtonTriggered() {
  playSound("click");
  showTrophy_mc(false);
}

// Call this once, at the end: trophy_mc is null afterwards, and the other methods use it without a
// check.
void TrophyRoom::dispose() {
  trophy_mc->removeFromParent();
  trophy_mc->dispose();
  trophy_mc.reset();
}

} // namespace scenes
