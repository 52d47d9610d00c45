#include "scenes/MapScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Constants.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/DailyBonus.h"
#include "model/FightEntry.h"
#include "model/RankLadder.h"
#include "model/Trophies.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/CupLevel.h"
#include "model/creatures/GeneActions.h"
#include "model/creatures/PlayableCreature.h"
#include "particles/ParticleManager.h"
#include "scenes/LabButtons.h"
#include "sound/SoundManager.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "ui/Up.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <cmath>
#include <stdexcept>

namespace scenes {

namespace {

constexpr const char* kAll = "allContinents";
// The look of the overlay's modal plate: dark blue-black, 85 % opaque.
constexpr std::uint32_t kPlateColor = 0x070C17;
constexpr double kPlateAlpha = 0.85;
constexpr std::uint32_t kGlow = 0x00CCFF;
// The SECRET LAB dot's fixed map point.
constexpr double kLabX = 600;
constexpr double kLabY = 300;
// The challenges open at this creature level.
constexpr int kChallengeLevel = 6;
constexpr int kPvpLevel = 5;

// The pale blue-grey glow of a trophy not yet earned.
constexpr std::uint32_t kTrophyGlow = 0xD2DEE7;

bool onIos() {
  return engine::Engine::current()->services().platform.platformName() == "ios";
}

void playSound(const std::string& id) {
  Game::soundManager->playSound(id);
}

const std::string& text(const std::string& key) {
  return Game::inst->_txt->text(key);
}

TutorialFlags& tutorial() {
  return Game::inst->gameVars.tutorial;
}

zembra::Movie& movieIn(const engine::DisplayObjectContainer& parent, std::string_view name) {
  auto* movie = dynamic_cast<zembra::Movie*>(parent.getChildByName(name));
  if (!movie)
    throw std::runtime_error("no movie " + std::string(name));
  return *movie;
}

engine::DisplayObject& childIn(const engine::DisplayObjectContainer& parent, std::string_view name) {
  auto* child = parent.getChildByName(name);
  if (!child)
    throw std::runtime_error("no child " + std::string(name));
  return *child;
}

void show(const engine::DisplayObjectContainer& parent, std::string_view name, bool visible) {
  childIn(parent, name).setVisible(visible);
}

engine::ColorMatrixFilter desaturated() {
  engine::ColorMatrixFilter filter;
  filter.adjustSaturation(-0.85);
  return filter;
}

void glow(engine::DisplayObject& object) {
  engine::GlowFilter filter;
  filter.color = kGlow;
  object.setFilters({filter});
}

// Every mark of a dot's button: the pips, the slots and the won-cup marks.
const std::vector<std::string>& dotMarks() {
  static const std::vector<std::string> marks = [] {
    std::vector<std::string> names;
    for (const char* form : {"p", "pb"})
      for (int k = 1; k <= 5; ++k)
        names.push_back(form + std::to_string(k));
    for (int k = 1; k <= 5; ++k)
      names.push_back("pb" + std::to_string(k) + "_1");
    return names;
  }();
  return marks;
}

// A translated caption over button art; English shows the art's own word.
void caption(zembra::Movie& button, const std::string& key, const std::string& color, double degrees) {
  if (Game::inst->gameVars.language == "eng")
    return;
  const engine::Rectangle box = button.getBounds(&button);
  button.addChild(
      CustomCaption::create(box.x + 10, box.y + 10, box.width - 20, box.height - 20, text(key), color, degrees));
}

} // namespace

MapScene::MapScene() {
  Game::inst->showLoading(0);
  playerCreature = Game::inst->selectedChar;
  const auto bytes = Game::assets->getByteArray("map");
  if (!bytes)
    throw std::runtime_error("cannot load assets/map.zip");
  _future = zembra::LibraryLoader::loadBytes(*bytes);
  _future->succeeded().connect(setupStep("assets/map.zip", [this](const std::any& value) {
    // The background is laid first, under everything the library brings.
    bgImg = Game::picture("background_map");
    bgImg->setX(-400);
    addChild(bgImg);
    setupMap(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  }));
  _future->failed().connect(
      _clock.guard([](const std::exception_ptr& error) { Game::inst->showLoadFailure("assets/map.zip", error); }));
}

const std::vector<ContinentCoord>& MapScene::continents() const {
  return _player->worldCup.coords;
}

void MapScene::setupMap(std::shared_ptr<zembra::Library> library) {
  _player = dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(playerCreature));
  if (!_player)
    throw std::runtime_error("no playable creature " + playerCreature);
  _library = std::move(library);
  _movieCreator = std::make_unique<MovieCreator>(_library, &_clock.juggler());

  map_mc = std::make_shared<TouchMap>(_movieCreator->createMovie("map_mc"), *this, _clock);
  map_mc->setPosition(Constants::CenterX, Constants::CenterY);
  map_mc_width = map_mc->contW;
  map_mc_height = map_mc->contH;

  WorldCup& cup = _player->worldCup;
  for (std::size_t i = 0; i < cup.coords.size(); ++i) {
    const ContinentCoord& continent = cup.coords[i];
    auto continentDot = buildDot(continent.id, continent.x, continent.y, 1);
    continentDot->tmpObj = continent;
    lookOfContinentDot(*continentDot, continent, static_cast<int>(i) + 1);
    map_mc->addChild(continentDot);
    for (std::size_t j = 0; j < continent.levels.size(); ++j) {
      const CupCoord& point = continent.levels[j];
      auto cupDot = buildDot(point.id, point.x, point.y, 0.5);
      cupDot->tmpObj = point;
      lookOfCupDot(*cupDot, *std::get<CupLevel*>(cup.getTournamentById(point.id)), j == 3, static_cast<int>(i) + 1);
      map_mc->addChild(cupDot);
      // The first tip lies inside the first cup's dot, so that it pans and zooms with the map.
      if (i == 0 && j == 0 && tutorial().map_1 == 0)
        Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_selectTournament"), 195 - Main::margin(),
                                         165, "top-left", cupDot.get(), 1.4);
    }
  }
  if (tutorial().map_1 == 0)
    if (auto* tipped = Game::inst->_ui->returnTutorialTipParent(); tipped && tipped->parent() == map_mc.get())
      map_mc->setChildIndex(tipped, map_mc->numChildren() - 1);
  buildChallengeDots();
  addChild(map_mc);

  buildUi();
  buildTorn();
  addChild(torn_mc);
  addChild(ui_mc);

  up_mc = _movieCreator->createMovie("main_menu_up");
  up_mc->setName("up_mc");
  up = Up::over(up_mc);
  addChild(up);

  continueSetupMap();
}

std::shared_ptr<zembra::Movie> MapScene::buildDot(const std::string& name, double x, double y, double scale) {
  auto dot = _movieCreator->createMovie("btn_mc");
  dot->setName(name);
  dot->setPosition(x - map_mc_width / 2, y - map_mc_height / 2);
  dot->setScaleX(scale);
  dot->setScaleY(scale);
  zembra::Movie& btn = movieIn(*dot, "btn");
  showButtonFrame(movieIn(btn, "btn_play"), false);
  show(btn, "bg", false);
  show(btn, "bg_small", false);
  for (const std::string& mark : dotMarks())
    show(btn, mark, false);
  zembra::Movie& lock = movieIn(*dot, "lock");
  lock.goTo("idle").stop();
  lock.setVisible(true);
  dot->setVisible(false);
  _dots.push_back(dot);
  return dot;
}

void MapScene::lookOfContinentDot(zembra::Movie& dot, const ContinentCoord& continent, int place) {
  const CupTournament& tournament = *std::get<CupTournament*>(_player->worldCup.getTournamentById(continent.id));
  auto picture = _library->createImage("map_cup_0" + std::to_string(place));
  picture->setY(-40);
  dot.addChildAt(picture, dot.getChildIndex(dot.getChildByName("lock")));
  zembra::Movie& btn = movieIn(dot, "btn");
  bool anyOpen = false, allDone = true;
  for (std::size_t j = 0; j < tournament.levels.size(); ++j) {
    const CupLevel& level = tournament.levels[j];
    anyOpen = anyOpen || !level.locked;
    allDone = allDone && level.completed;
    if (level.completed)
      show(btn, "pb" + std::to_string(j + 2) + "_1", true);
  }
  if (anyOpen) {
    show(dot, "lock", false);
    show(btn, "bg_small", true);
    centerOnCont = place - 1;
    centerOnContObj = continent;
  }
  if (allDone)
    showButtonFrame(movieIn(btn, "btn_play"), true);
  else
    picture->setFilters({desaturated()});
  setDotTouch(dot, false, true);
}

void MapScene::lookOfCupDot(zembra::Movie& dot, const CupLevel& cup, bool finalCup, int place) {
  if (finalCup) {
    auto picture = _library->createImage("map_cup_0" + std::to_string(place));
    picture->setScaleX(1.3);
    picture->setScaleY(1.3);
    picture->setY(-45);
    if (!cup.completed)
      picture->setFilters({desaturated()});
    dot.addChildAt(picture, 0);
  }
  if (cup.locked)
    return;
  zembra::Movie& btn = movieIn(dot, "btn");
  show(dot, "lock", false);
  if (cup.completed)
    showButtonFrame(movieIn(btn, "btn_play"), true);
  if (cup.completed && !cup.started) {
    show(btn, "bg_small", true);
    for (int k = 1; k <= 5; ++k)
      show(btn, "pb" + std::to_string(k) + "_1", true);
  } else {
    show(btn, "bg", true);
    for (std::size_t k = 0; k < cup.enemies.size(); ++k) {
      const std::string n = std::to_string(k + 1);
      if (cup.completed)
        show(btn, "pb" + n, true);
      if (cup.enemies[k].completed) {
        show(btn, "p" + n, true);
        show(btn, "pb" + n, true);
      }
    }
  }
  setDotTouch(dot, true, true);
}

std::shared_ptr<zembra::Movie> MapScene::makeChallengeDot(const std::string& name, const std::string& challenge) {
  auto challengeDot = _movieCreator->createMovie("rankup_btn");
  challengeDot->setName(name);
  FightTicket record;
  record.challenge = challenge;
  challengeDot->tmpObj = record;
  challengeDot->setScaleX(1.45);
  challengeDot->setScaleY(1.45);
  return challengeDot;
}

void MapScene::buildChallengeDots() {
  _challengeDot = makeChallengeDot("challengeDot", "rankup");
  addText(movieIn(*_challengeDot, "fight_bt"), "ecost_txt", -14, -14, 36, 28, std::to_string(FightEntry::energyCost),
          "Anton", 20, 0xFFFFFF);
  addText(*_challengeDot, "rank_txt", -24, 34, 48, 32, "", "Anton", 26, 0x000000)->setAutoScale(true);
  lookOfRankupDot();
  _challengeDot->setVisible(false);

  _challengeDotMod = makeChallengeDot("challengeDotMod", "mod");
  _challengeDotMod->setPosition(kLabX - map_mc_width / 2, kLabY - map_mc_height / 2);
  movieIn(*_challengeDotMod, "head_item").goTo(95 + static_cast<int>(Game::inst->cosmeticRandom().next() * 5)).stop();
  movieIn(*_challengeDotMod, "rank_frame").goTo(4).stop();
  for (const char* hidden : {"star1", "star3", "num_bg", "stars_bg", "fight_bt"})
    show(*_challengeDotMod, hidden, false);
  show(movieIn(*_challengeDotMod, "fight_bt"), "energy", false);
  childIn(*_challengeDotMod, "star2").setY(childIn(*_challengeDotMod, "star2").y() - 20);
  auto lab = addText(*_challengeDotMod, "txt_txt", -60, 34, 120, 32, "SECRET LAB", "Anton", 26, 0xFFFFFF);
  lab->setAutoScale(true);
  if (!tutorial().modchallenge)
    addBadge(*_movieCreator, *_challengeDotMod, "new_one", 40, -50);
  _challengeDotMod->setVisible(false);
  for (zembra::Movie* challengeDot : {_challengeDot.get(), _challengeDotMod.get()})
    challengeDot->addEventListener(engine::Event::TOUCH, [this, challengeDot](engine::Event& event) {
      if (releasedOn(event, *challengeDot))
        onChallengeRankupDotButtonTriggered(*challengeDot);
    });
  map_mc->addChild(_challengeDot);
  map_mc->addChild(_challengeDotMod);
}

void MapScene::buildUi() {
  ui_mc = _movieCreator->createMovie("ui_mc");
  const bool android = !onIos();
  const double mX = Main::margin();
  struct Placement {
    const char* name;
    double dx;
  } const placements[] = {{"btn_back", android ? -mX : 0}, {"btn_lab", mX},      {"btn_achi", mX + 14},
                          {"btn_pvp", android ? -mX : 0},  {"btn_world_cup", 0}, {"btn_challenges", 0}};
  for (const Placement& p : placements) {
    zembra::Movie& button = uiButton(p.name);
    button.setX(button.x() + p.dx);
    showButtonFrame(button, false);
  }
  uiButton("btn_back").setVisible(false);
  caption(uiButton("btn_back"), "btn_back", "orange", -5);
  caption(uiButton("btn_lab"), "btn_tolabmap", "pink", 0);
  pressButton(uiButton("btn_back"), &MapScene::onBackButtonTriggered);
  pressButton(uiButton("btn_lab"), &MapScene::onLabButtonTriggered);
  pressButton(uiButton("btn_achi"), &MapScene::onAchiButtonTriggered);
  pressButton(uiButton("btn_pvp"), &MapScene::onPvpButtonTriggered);

  zembra::Movie& challenges = uiButton("btn_challenges");
  if (!tutorial().challenges || _player->level < kChallengeLevel) {
    auto lock = _movieCreator->createMovie("lock_mc");
    lock->setName("lock_mc");
    lock->goTo("idle").stop();
    const engine::Rectangle box = challenges.getBounds(&challenges);
    // On the button's right end, so that its word still reads.
    lock->setPosition(box.x + box.width - 18, box.y + box.height / 2);
    challenges.addChild(lock);
    auto restriction = addText(challenges, "restr_txt", box.x - 20, box.y + box.height + 4, box.width + 40, 36,
                               text("levelRestriction") + " " + std::to_string(kChallengeLevel),
                               Game::inst->currentFontFamily, 16, 0xFFFFFF);
    restriction->setAlpha(0.5);
  }
  addSwitchModeLisners();
}

void MapScene::buildTorn() {
  const double mX = Main::margin();
  torn_mc = std::make_shared<engine::Sprite>();
  torn_mc->setName("torn_mc");
  torn_mc->setX(-mX);
  auto plate = std::make_shared<engine::Quad>(800 + 2 * mX, 600, kPlateColor);
  plate->setAlpha(kPlateAlpha);
  torn_mc->addChild(plate);
  for (int i = 0; i < 5; ++i) {
    auto row = _movieCreator->createMovie("torn_it");
    row->setName("torn_it" + std::to_string(i));
    row->setPosition(mX + 120, 60 + 90 * i);
    addText(*row, "name_txt", 84, 4, 300, 38, "", Game::inst->currentFontFamily, 28, 0xFFFFFF, true, true)
        ->setAutoScale(true);
    addText(*row, "level_txt", 84, 44, 150, 28, "", "Anton", 20, 0x000000, false, true);
    addText(*row, "risk_label", 236, 44, 60, 28, "RISK:", "Anton", 18, 0xFFFFFF);
    addText(*row, "risk_txt", 296, 44, 70, 28, "", "Anton", 18, 0xFFFFFF);
    addText(movieIn(*row, "fight"), "ecost_txt", 78, 14, 34, 28, std::to_string(FightEntry::energyCost), "Anton", 20,
            0xFFFFFF);
    torn_mc->addChild(row);
  }
  auto back = _movieCreator->createMovie("menu_back_btn_1");
  back->setName("btn_back");
  back->setPosition(mX + 20, 525);
  showButtonFrame(*back, false);
  caption(*back, "btn_back", "orange", -5);
  pressButton(*back, &MapScene::onBackButtonTornTriggered);
  torn_mc->addChild(back);

  auto lab = _movieCreator->createMovie("menu_tolab_btn_1");
  lab->setName("btn_lab");
  lab->setPosition(mX + 630, 525);
  showButtonFrame(*lab, false);
  caption(*lab, "btn_tolabmap", "pink", 0);
  pressButton(*lab, &MapScene::onLabButtonTriggered);
  torn_mc->addChild(lab);

  _replay = _movieCreator->createMovie("replay_tour_btn_1");
  _replay->setName("btn_replay");
  _replay->setPosition(mX + 325, 525);
  showButtonFrame(*_replay, false);
  auto cost =
      addText(*_replay, "cost_txt", 100, 34, 46, 24, std::to_string(WorldCup::replayPrice), "Anton", 18, 0xFFFFFF);
  engine::DropShadowFilter shadow;
  shadow.distance = 1;
  cost->setFilters({shadow});
  pressButton(*_replay, &MapScene::onTornItPlayAgainButtonTriggered);
  torn_mc->addChild(_replay);
  torn_mc->setVisible(false);
}

std::shared_ptr<engine::TextField> MapScene::addText(engine::DisplayObjectContainer& to, const std::string& name,
                                                     double x, double y, double width, double height,
                                                     const std::string& text, const std::string& font, double size,
                                                     std::uint32_t color, bool bold, bool left) {
  engine::TextFormat format;
  format.font = font;
  format.size = size;
  format.color = color;
  format.bold = bold;
  if (left)
    format.hAlign = engine::HAlign::Left;
  auto field = std::make_shared<engine::TextField>(width, height, text, format);
  field->setName(name);
  field->setPosition(x, y);
  field->setTouchable(false);
  to.addChild(field);
  return field;
}

std::optional<engine::Point> MapScene::mapPoint(const std::string& id) const {
  const auto found = _player->worldCup.getCoordById(id);
  if (const auto* continent = std::get_if<ContinentCoord*>(&found))
    return engine::Point{static_cast<double>((*continent)->x), static_cast<double>((*continent)->y)};
  if (const auto* cup = std::get_if<CupCoord*>(&found))
    return engine::Point{static_cast<double>((*cup)->x), static_cast<double>((*cup)->y)};
  return std::nullopt;
}

zembra::Movie* MapScene::dot(const std::string& name) const {
  return dynamic_cast<zembra::Movie*>(map_mc->getChildByName(name));
}

zembra::Movie& MapScene::uiButton(const std::string& name) const {
  return movieIn(*ui_mc, name);
}

void MapScene::continueSetupMap() {
  // The continuation of an interstitial finds nothing to resume before the library has arrived.
  if (!map_mc)
    return;
  Game& game = *Game::inst;
  if (game.showInterstAdsAfterLoadingComplete) {
    game.showInterstAdsAfterLoadingComplete = false;
    game.doAds("showInterstitial", "map-continueSetupMap");
    return;
  }
  _clock.delayCall([this] { checkForBonus(); }, 0.5);
  checkNewButton();
  playSound("menu");
  game.showLoading(1);
  map_mc->centerZoomOn({kAll, static_cast<double>(centerOnContObj.x), static_cast<double>(centerOnContObj.y)}, 1, 0);
  setupMode();
  if (!trophy_mc)
    buildTrophy();
}

void MapScene::checkForBonus() {
  if (const auto reward = DailyBonus::claimDay(Game::inst->gameVars, engine::MainLoop::current().timeMs()))
    Game::inst->_ui->showDailyReward(*reward);
}

bool MapScene::checkIfWeCanUpgrade(const std::string& specificType) const {
  return GeneActions(*_player, Game::inst->gameVars, *Game::inst->_txt, [] {}).canMutate(specificType);
}

void MapScene::markLabButton(zembra::Movie& button) {
  if (!checkIfWeCanUpgrade()) {
    removeNamed(button, "new_one");
    return;
  }
  if (button.getChildByName("new_one"))
    return;
  const engine::Rectangle box = button.getBounds(&button);
  addBadge(*_movieCreator, button, "new_one", box.x + box.width - 22, box.y);
}

void MapScene::checkNewButton() {
  markLabButton(uiButton("btn_lab"));
}

void MapScene::buildTrophy() {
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
  for (int no = static_cast<int>(cupCoords.size()) - 1; no >= 0; --no) {
    const TrophyRow& row = getCupCoordsByNo(no);
    auto holder = std::make_shared<engine::Sprite>();
    holder->setName("cup" + std::to_string(no));
    holder->setPosition(row.x, row.y);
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
    holder->addEventListener(engine::Event::TOUCH, [this, target = holder.get()](engine::Event& event) {
      onCupAcivButtonTriggered(event, *target);
    });
    trophy_mc->addChild(holder);
  }
  auto back = _movieCreator->createMovie("menu_back_btn_1");
  back->setName("btn_back");
  back->setPosition(5, 401);
  showButtonFrame(*back, false);
  caption(*back, "btn_back", "orange", -5);
  pressButton(*back, &MapScene::onTrophyBackButtonTriggered);
  trophy_mc->addChild(back);
}

int MapScene::getNoOfCupCoordsById(const std::string& id) const {
  for (const TrophyRow& row : cupCoords)
    if (row.id == id)
      return row.no;
  return -1;
}

const MapScene::TrophyRow& MapScene::getCupCoordsByNo(int no) const {
  for (const TrophyRow& row : cupCoords)
    if (row.no == no)
      return row;
  throw std::out_of_range("no trophy " + std::to_string(no));
}

void MapScene::showTrophy_mc(bool show) {
  if (!show) {
    trophy_mc->removeFromParent();
    map_mc->setVisible(true);
    ui_mc->setVisible(true);
    setupMode(mapMode);
    return;
  }
  Game::inst->_ui->showTutorialTip(false);
  const auto creature = [](const char* name) {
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
  map_mc->setVisible(false);
  ui_mc->setVisible(false);
  Game::inst->particleManager->stopAllParticleSystems();
  addChild(trophy_mc);
  addChild(up);
  auto& layer = static_cast<engine::DisplayObjectContainer&>(childIn(*trophy_mc, "ptsp"));
  Game::inst->particleManager->addBParticle(layer, "cupparticle2", 400, 0, engine::ParticleSystem::kEndless);
  Game::inst->particleManager->addBParticle(*trophy_mc, "cupparticle1", 400, 300, engine::ParticleSystem::kEndless);
}

void MapScene::onAchiButtonTriggered() {
  playSound("click");
  showTrophy_mc(true);
  Game::inst->showAchivements();
}

void MapScene::onPvpButtonTriggered() {
  playSound("click");
  Game::inst->_ui->showPvp(true);
}

void MapScene::onCupAcivButtonTriggered(engine::Event& event, engine::DisplayObjectContainer& holder) {
  // The phases alone decide: a finger down on the trophy opens its tooltip, a finger lifted anywhere closes it.
  const auto& touch = static_cast<engine::TouchEvent&>(event);
  if (touch.getTouch(holder, engine::TouchPhase::Began)) {
    const TrophyRow& row = getCupCoordsByNo(std::stoi(holder.name().substr(3)));
    Game::inst->_ui->showTip(true, row.nametxt, row.txt, holder.x() + holder.width() / 2, holder.y() + 40);
  } else if (touch.getTouch(holder, engine::TouchPhase::Ended)) {
    Game::inst->_ui->showTip(false);
  }
}

void MapScene::onTrophyBackButtonTriggered() {
  playSound("click");
  showTrophy_mc(false);
}

ContinentCoord* MapScene::centreContinent() const {
  return &_player->worldCup.coords.at(static_cast<std::size_t>(centerOnCont));
}

void MapScene::fadeIn(zembra::Movie& dot) {
  _clock.juggler().removeTweens(&dot);
  dot.setVisible(true);
  dot.setAlpha(0);
  engine::TweenProps props;
  props.alpha = 1;
  props.transition = engine::transitions::easeOut;
  _clock.tween(dot.shared_from_this(), 0.5, props);
}

void MapScene::showDots(const std::string& whatContinent, bool forceShow) {
  if (currentShowing == whatContinent && !forceShow)
    return;
  currentShowing = whatContinent;
  uiButton("btn_back").setVisible(false);
  for (const auto& d : _dots)
    d->setVisible(false);
  _challengeDot->setVisible(false);
  _challengeDotMod->setVisible(false);
  WorldCup& cup = _player->worldCup;
  if (whatContinent == kAll) {
    if (mapMode == "worldcup") {
      for (const ContinentCoord& continent : cup.coords)
        fadeIn(*dot(continent.id));
    } else if (mapMode == "challenge") {
      _challengeDotMod->setVisible(true);
      const double x = _challengeDotMod->x(), y = _challengeDotMod->y();
      _clock.delayCall(
          [this, x, y] {
            Game::inst->particleManager->addBParticle(*map_mc, "smoke_punch_ground_top_vew_0", x + 70, y + 53,
                                                      engine::ParticleSystem::kEndless);
          },
          0.02);
      _clock.delayCall(
          [this, x, y] {
            Game::inst->particleManager->addBParticle(*map_mc, "kicksplash02", x + 70, y,
                                                      engine::ParticleSystem::kEndless);
          },
          0.03);
      _clock.delayCall([this] { map_mc->setChildIndex(_challengeDotMod.get(), map_mc->numChildren() - 1); }, 0.04);
      fadeIn(*_challengeDot);
    }
    return;
  }
  uiButton("btn_back").setVisible(true);
  if (mapMode != "worldcup")
    return;
  if (const auto found = cup.getCoordById(whatContinent); std::holds_alternative<ContinentCoord*>(found))
    for (const CupCoord& point : std::get<ContinentCoord*>(found)->levels)
      fadeIn(*dot(point.id));
}

void MapScene::setDotTouch(zembra::Movie& dot, bool isLevel, bool on) {
  const engine::ListenerKey key{this, 100};
  dot.removeEventListener(engine::Event::TOUCH, key);
  if (!on)
    return;
  dot.addEventListener(engine::Event::TOUCH, key, [this, isLevel, &dot](engine::Event& event) {
    if (!releasedOn(event, dot))
      return;
    if (isLevel)
      onLevelDotButtonTriggered(dot);
    else
      onDotButtonTriggered(dot);
  });
}

void MapScene::pressButton(zembra::Movie& button, void (MapScene::*action)()) {
  button.addEventListener(engine::Event::TOUCH, [this, &button, action](engine::Event& event) {
    if (pressCompleted(event, button, [&button](bool tap) { showButtonFrame(button, tap); }))
      (this->*action)();
  });
}

void MapScene::onLevelDotButtonTriggered(zembra::Movie& dot) {
  lastLevelDot = std::static_pointer_cast<zembra::Movie>(dot.shared_from_this());
  setupTorn(dot.name());
}

void MapScene::onDotButtonTriggered(zembra::Movie& dot) {
  const auto continent = std::any_cast<ContinentCoord>(dot.tmpObj);
  _clock.delayCall(
      [this, continent] {
        map_mc->centerZoomOn({continent.id, static_cast<double>(continent.x), static_cast<double>(continent.y)});
      },
      0.1);
}

MapScene::RiskLevel MapScene::calculateRiskLevel(int enemyLvl) const {
  if (enemyLvl <= _player->level)
    return {"LOW", 0x00CC00};
  if (enemyLvl <= _player->level + 3)
    return {"MID", 0xFFCC00};
  return {"HIGH", 0xFF0000};
}

void MapScene::setRowTouch(zembra::Movie& row, bool on) {
  const engine::ListenerKey key{this, 200};
  row.removeEventListener(engine::Event::TOUCH, key);
  if (on)
    row.addEventListener(engine::Event::TOUCH, key, [this, &row](engine::Event& event) {
      if (releasedOn(event, row))
        onTornItButtonTriggered(row);
    });
}

void MapScene::setupTorn(const std::string& id, bool justUnlocked, int justUnlockedEnemy) {
  Game::inst->_ui->showTutorialTip(false);
  playSound("click");
  Game::inst->doAds("bannerVisibleFalse");
  const auto found = _player->worldCup.getTournamentById(id);
  if (!std::holds_alternative<CupLevel*>(found))
    return;
  const CupLevel& cup = *std::get<CupLevel*>(found);
  bool replayOffered = true;
  _replay->setVisible(false);
  zembra::Movie* selected = nullptr;
  int toUnlock = -1;
  const auto& roster = CreaturesManager::inst->enemyCreatures;
  for (int i = 0; i < 5; ++i) {
    zembra::Movie& row = movieIn(*torn_mc, "torn_it" + std::to_string(i));
    const CupFight& fight = cup.enemies.at(static_cast<std::size_t>(i));
    _clock.delayCall([] { playSound("swoosh"); }, 0.1 * i);
    torn_mc->setChildIndex(&row, torn_mc->numChildren() - 1);
    const double restX = Main::margin() + 120;
    _clock.juggler().removeTweens(&row);
    row.setX(restX + 120);
    row.setAlpha(0);
    engine::TweenProps slide;
    slide.x = restX;
    slide.alpha = 1;
    slide.delay = 0.1 * i;
    slide.transition = engine::transitions::easeOutBack;
    _clock.tween(row.shared_from_this(), 0.3, slide);

    row.setFilters({});
    const EnemyRecord* enemy = roster.returnCreatureById(fight.id);
    if (!enemy)
      throw std::runtime_error("no enemy " + fight.id);
    row.tmpObj = FightTicket::cupFight(id, *enemy, fight.reward);
    setRowTouch(row, false);

    static_cast<engine::TextField&>(childIn(row, "name_txt")).setText(text(enemy->name));
    static_cast<engine::TextField&>(childIn(row, "level_txt")).setText("LEVEL: " + std::to_string(enemy->level));
    const RiskLevel risk = calculateRiskLevel(enemy->level);
    auto& riskTxt = static_cast<engine::TextField&>(childIn(row, "risk_txt"));
    riskTxt.setText(risk.txt);
    engine::TextFormat riskFormat = riskTxt.format();
    riskFormat.color = risk.color;
    riskTxt.setFormat(riskFormat);

    show(row, "fight", false);
    zembra::Movie& dead = movieIn(row, "dead");
    dead.setVisible(false);
    dead.goTo("idle").stop();
    movieIn(row, "icon").goTo(fight.id).stop();
    const bool finalFight = i == 4;
    show(row, "crown", finalFight);
    movieIn(row, "bg").goTo(finalFight ? "gold" : "idle").stop();
    zembra::Movie& progress = movieIn(row, "progress");
    zembra::Movie& state = movieIn(row, "state");
    const bool previousDone = i > 0 && cup.enemies.at(static_cast<std::size_t>(i - 1)).completed;

    if (fight.completed && i != justUnlockedEnemy) {
      dead.setVisible(true);
      if (justUnlocked)
        dead.goTo("ani_stop").stop();
      else
        dead.goTo("ani").playTo("ani_stop");
      progress.goTo("ok").stop();
      state.goTo("completed").stop();
    } else {
      replayOffered = false;
      if (justUnlocked && i == justUnlockedEnemy)
        _clock.delayCall([this, &cup, i] { playCompleteAnimation(cup, i); }, 0.5);
      progress.goTo("idle").stop();
      if (i == 0 || (previousDone && !justUnlocked)) {
        state.goTo("next").playChildrenOnly();
        if (!justUnlocked) {
          show(row, "fight", true);
          setRowTouch(row, true);
          selected = &row;
        }
      } else {
        state.goTo("locked").stop();
        if (previousDone)
          toUnlock = i;
        if (!cup.completed)
          row.setFilters({desaturated()});
      }
    }
    if (cup.completed)
      progress.goTo("ok").stop();
  }
  if (replayOffered) {
    zembra::Movie& first = movieIn(*torn_mc, "torn_it0");
    selected = &first;
    _replay->tmpObj = first.tmpObj;
    _replay->setVisible(true);
  }
  if (!justUnlocked) {
    if (selected) {
      torn_mc->setChildIndex(selected, torn_mc->numChildren() - 1);
      glow(*selected);
    }
  } else if (toUnlock >= 0) {
    _clock.delayCall([this, &cup, toUnlock] { playUnlockAnimation(cup, toUnlock); }, 1);
  }
  map_mc->setTouch(false);
  ui_mc->setVisible(false);
  torn_mc->setVisible(true);
  torn_mc_visible = true;
  zembra::Movie& lab = movieIn(*torn_mc, "btn_lab");
  markLabButton(lab);
  if (tutorial().map_2 == 0)
    Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_clickLab"), lab.x() - Main::margin() + 140,
                                     lab.y() - 98, "bottom-left", torn_mc.get());
}

void MapScene::playCompleteAnimation(const CupLevel& cup, int index) {
  zembra::Movie& row = movieIn(*torn_mc, "torn_it" + std::to_string(index));
  zembra::Movie& dead = movieIn(row, "dead");
  dead.setVisible(true);
  dead.goTo("ani").playTo("ani_stop");
  movieIn(row, "progress").goTo("ok").stop();
  movieIn(row, "state").goTo("completed").stop();
  row.setFilters({});
  playSound("arm6");
  if (tutorial().rate || cup.enemies.at(static_cast<std::size_t>(index)).id == "europe1-1")
    return;
  if (onIos()) {
    Game::inst->doAds("showIOSRate");
    return;
  }
  tutorial().rate = true;
  Game::inst->writeSO();
  _clock.delayCall([] { Game::inst->_ui->showYesNo(true, "rate1", "rate1"); }, 0.85);
}

void MapScene::playUnlockAnimation(const CupLevel&, int index) {
  zembra::Movie& row = movieIn(*torn_mc, "torn_it" + std::to_string(index));
  movieIn(row, "state").goTo("next").playChildrenOnly();
  show(row, "fight", true);
  setRowTouch(row, true);
  glow(row);
  playSound("open");
}

void MapScene::mapTutorialStepAtLeaving() {
  if (tutorial().map_2 == 0) {
    tutorial().map_2 = -1;
    tutorial().lab_mutate = 0;
  }
}

void MapScene::leaveTo(const std::string& scene) {
  engine::MainLoop::current().post(_clock.guard([scene] { Game::inst->closeScene(scene); }));
}

void MapScene::onTornItButtonTriggered(zembra::Movie& row) {
  mapTutorialStepAtLeaving();
  if (FightEntry::charge(Game::inst->gameVars, [] { Game::inst->writeSO(); }) == FightEntryOutcome::NoEnergy) {
    Game::inst->_ui->showEnergyWindow();
    return;
  }
  playSound("click");
  updateUp();
  Game::inst->selectedTournament = std::any_cast<FightTicket>(row.tmpObj);
  Game::inst->_ui->showTutorialTip(false);
  leaveTo("BattleScene");
}

void MapScene::onTornItPlayAgainButtonTriggered() {
  playSound("refresh");
  GameVars& vars = Game::inst->gameVars;
  const auto ticket = std::any_cast<FightTicket>(_replay->tmpObj);
  if (!_player->worldCup.replayCup(ticket.tournament, vars.money)) {
    Game::inst->_ui->showYesNo(true, "nomoney", "showShopMoneyPack1");
    return;
  }
  updateUp();
  _replay->setVisible(false);
  if (lastLevelDot) {
    zembra::Movie& btn = movieIn(*lastLevelDot, "btn");
    show(btn, "bg_small", false);
    show(btn, "bg", true);
    for (int k = 1; k <= 5; ++k) {
      show(btn, "pb" + std::to_string(k) + "_1", false);
      show(btn, "pb" + std::to_string(k), true);
    }
  }
  Game::inst->writeSO();
  setupTorn(ticket.tournament);
}

void MapScene::onBackButtonTornTriggered() {
  playSound("click");
  Game::inst->doAds("bannerVisibleTrue");
  map_mc->setTouch(true);
  ui_mc->setVisible(true);
  torn_mc->setVisible(false);
  torn_mc_visible = false;
  challengesTutorial();
}

void MapScene::onBackButtonTriggered() {
  playSound("click");
  const ContinentCoord* continent = &_player->worldCup.coords.front();
  if (const auto found = _player->worldCup.getCoordById(currentShowing); std::holds_alternative<ContinentCoord*>(found))
    continent = std::get<ContinentCoord*>(found);
  map_mc->centerZoomOn({kAll, static_cast<double>(continent->x), static_cast<double>(continent->y)}, 0.75);
}

void MapScene::onLabButtonTriggered() {
  playSound("click");
  mapTutorialStepAtLeaving();
  Game::inst->_ui->showTutorialTip(false);
  leaveTo("WindowsScene");
}

void MapScene::onSwitchModeTriggered(const std::string& button) {
  Game::inst->_ui->showTutorialTip(false);
  playSound("refresh");
  setupMode(button);
}

void MapScene::addSwitchModeLisners() {
  for (const char* name : {"btn_world_cup", "btn_challenges"}) {
    zembra::Movie& button = uiButton(name);
    const engine::ListenerKey key{this, 300};
    button.removeEventListener(engine::Event::TOUCH, key);
    if (std::string(name) == "btn_challenges" && (!tutorial().challenges || _player->level < kChallengeLevel))
      continue;
    button.addEventListener(engine::Event::TOUCH, key, [this, &button, name](engine::Event& event) {
      if (pressCompleted(event, button))
        onSwitchModeTriggered(name);
    });
  }
}

void MapScene::setupMode(const std::string& whatMode) {
  for (const char* name : {"btn_world_cup", "btn_challenges"})
    uiButton(name).removeEventListener(engine::Event::TOUCH, {this, 300});
  _clock.delayCall([this] { addSwitchModeLisners(); }, 0.5);
  if (whatMode == "btn_world_cup")
    mapMode = "worldcup";
  else if (whatMode == "btn_challenges")
    mapMode = "challenge";
  else if (!whatMode.empty())
    mapMode = whatMode;
  else if (mapMode.empty())
    mapMode = Game::inst->gameVars.currentMode;
  Game::inst->gameVars.currentMode = mapMode;
  for (const char* name : {"btn_world_cup", "btn_challenges"})
    showButtonFrame(uiButton(name), false);
  zembra::Movie& mapMovie = static_cast<zembra::Movie&>(*map_mc->contents);
  movieIn(mapMovie, "animation").goTo(1).play();

  const bool worldCup = mapMode != "challenge";
  zembra::Movie& selected = uiButton(worldCup ? "btn_world_cup" : "btn_challenges");
  Game::inst->particleManager->stopAllParticleSystems();
  Game::inst->particleManager->addBurstParticle(*ui_mc, "hit_electric", selected.x() - 25, selected.y());
  Game::inst->particleManager->addBurstParticle(*ui_mc, worldCup ? "bluefire" : "redfire", selected.x() - 25,
                                                selected.y() - 25, 999999);
  ui_mc->setChildIndex(&selected, ui_mc->numChildren() - 1);
  showButtonFrame(selected, true);
  engine::DisplayObject& mapPicture = childIn(mapMovie, "map_bmp");

  if (!worldCup) {
    engine::ColorMatrixFilter hue;
    hue.adjustHue(0.85);
    mapPicture.setFilters({hue});
    const RankupState& rankup = Game::inst->gameVars.challenges.rankup;
    const engine::Point p = mapPoint(rankup.position).value_or(engine::Point{kLabX, kLabY});
    map_mc->centerZoomOn({kAll, (p.x + kLabX) / 2, (p.y + kLabY) / 2}, 0.65, 0.3, true);
    for (const auto& d : _dots)
      d->setVisible(false);
    std::optional<std::string>& result = Game::inst->lastWonObj.challenge;
    if (result && !result->empty()) {
      const LadderOutcome outcome = ladder().settle(*result, [] { Game::inst->writeSO(); });
      *result = "";
      if (outcome == LadderOutcome::StarWon)
        unlockNextRankDot("star+");
      else if (outcome == LadderOutcome::Risen)
        unlockNextRankDot("next");
      else if (outcome == LadderOutcome::StarLost)
        unlockNextRankDot("star-");
    }
    if (auto* badge = uiButton("btn_challenges").getChildByName("new_one"); badge && !tutorial().modchallenge)
      uiButton("btn_challenges").removeChild(badge, true);
    return;
  }

  mapPicture.setFilters({});
  uiButton("btn_back").setVisible(true);
  _challengeDot->setVisible(false);
  _challengeDotMod->setVisible(false);
  WonEvent& won = Game::inst->lastWonObj;
  const auto centre = [this] {
    const ContinentCoord* c = centreContinent();
    map_mc->centerZoomOn({c->id, static_cast<double>(c->x), static_cast<double>(c->y)});
  };
  if (won.won) {
    won.won = false;
    if (won.what == "enemy") {
      _clock.delayCall(centre, 0.5);
      const std::string tournament =
          Game::inst->selectedTournament ? Game::inst->selectedTournament->tournament : std::string();
      const int index = std::holds_alternative<int>(won.unlocked) ? std::get<int>(won.unlocked) : -1;
      _clock.delayCall([this, tournament, index] { setupTorn(tournament, true, index); }, 1);
      return;
    }
    const std::string unlocked =
        std::holds_alternative<std::string>(won.unlocked) ? std::get<std::string>(won.unlocked) : std::string();
    const bool isLevel = won.what == "level";
    if (isLevel)
      _clock.delayCall(centre, 0.5);
    if (dot(unlocked)) {
      unlockDot(unlocked, isLevel, true);
      _clock.delayCall(
          [this, unlocked, isLevel] {
            unlockDot(unlocked, isLevel);
            playSound("openFinal");
          },
          1.2);
    }
  } else {
    _clock.delayCall(centre, 0.5);
  }

  // When both tips are due the later replaces the earlier.
  if (!tutorial().pvp && _player->level >= kPvpLevel) {
    tutorial().pvp = true;
    Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_pvp"), 295 - Main::margin(), 265, "top-left");
  }
  challengesTutorial();
  zembra::Movie& challenges = uiButton("btn_challenges");
  if (!tutorial().modchallenge && _player->level >= kChallengeLevel && !challenges.getChildByName("new_one")) {
    const engine::Rectangle box = challenges.getBounds(&challenges);
    addBadge(*_movieCreator, challenges, "new_one", box.x + box.width + 10, box.y + 10);
  }
}

void MapScene::challengesTutorial() {
  if (tutorial().challenges || _player->level < kChallengeLevel)
    return;
  tutorial().challenges = true;
  if (auto* restriction = uiButton("btn_challenges").getChildByName("restr_txt"))
    restriction->setVisible(false);
  Game::inst->_ui->showTutorialTip(true, text("tut_text"), text("tut_challenges"), 360, 230, "top-right");
  _clock.delayCall([this] { unlockChallenges(); }, 2);
}

void MapScene::unlockChallenges() {
  playSound("use");
  if (auto* lock = dynamic_cast<zembra::Movie*>(uiButton("btn_challenges").getChildByName("lock_mc")))
    lock->playTo(zembra::Movie::LAST_FRAME);
  addSwitchModeLisners();
}

void MapScene::lookOfRankupDot() {
  const RankupState& rankup = Game::inst->gameVars.challenges.rankup;
  if (const auto point = mapPoint(rankup.position))
    _challengeDot->setPosition(point->x - 90 - map_mc_width / 2, point->y - 40 - map_mc_height / 2);
  movieIn(*_challengeDot, "head_item").goTo(rankup.enemyLookId).stop();
  const int frame = rankup.rank < 10 ? 0 : std::min(rankup.rank / 5 - 1, 9);
  movieIn(*_challengeDot, "rank_frame").goTo(frame).stop();
  for (int s = 1; s <= 3; ++s)
    show(*_challengeDot, "star" + std::to_string(s), rankup.stars >= s);
  static_cast<engine::TextField&>(childIn(*_challengeDot, "rank_txt")).setText(std::to_string(rankup.rank));
}

void MapScene::onChallengeRankupDotButtonTriggered(zembra::Movie& dot) {
  mapTutorialStepAtLeaving();
  if (std::any_cast<FightTicket>(dot.tmpObj).challenge == "mod") {
    Game::inst->_ui->showTutorialTip(false);
    leaveTo("WindowsModScene");
    return;
  }
  GameVars& vars = Game::inst->gameVars;
  if (FightEntry::charge(vars, [] { Game::inst->writeSO(); }) == FightEntryOutcome::NoEnergy) {
    if (!tutorial().lowEnergy)
      Game::inst->_ui->showYesNo(true, "noenergy", "showShopBattery");
    else
      Game::inst->_ui->showEnergyWindow();
    return;
  }
  Game::inst->_ui->showTutorialTip(false);
  playSound("click");
  updateUp();
  Game::inst->selectedTournament = ladder().ticket(_player->level, CreaturesManager::inst->enemyCreatures);
  leaveTo("BattleScene");
}

void MapScene::changePictureTo(zembra::Movie& pic, const std::string& frame) {
  pic.goTo(frame).stop();
  Game::inst->particleManager->addBurstParticle(*_challengeDot, "hit_electric", 50, 40);
}

void MapScene::popStar(int number) {
  auto* star = _challengeDot->getChildByName("star" + std::to_string(number));
  if (!star)
    return;
  star->setVisible(true);
  star->setScaleX(2);
  star->setScaleY(2);
  star->setAlpha(0);
  engine::TweenProps pop;
  pop.scaleX = 1;
  pop.scaleY = 1;
  pop.alpha = 1;
  pop.delay = 1;
  pop.transition = engine::transitions::easeOutBack;
  _clock.tween(star->shared_from_this(), 0.65, pop);
}

RankLadder MapScene::ladder() const {
  return RankLadder(Game::inst->gameVars.challenges.rankup, continents(), Game::inst->logicRandom());
}

void MapScene::unlockNextRankDot(const std::string& how) {
  const RankupState& rankup = Game::inst->gameVars.challenges.rankup;
  if (how == "star+") {
    _clock.delayCall([this, id = rankup.enemyLookId] { changePictureTo(movieIn(*_challengeDot, "head_item"), id); },
                     0.5);
    // A win from -1 stars makes 0, which has no star to pop.
    popStar(rankup.stars);
    _clock.delayCall([] { playSound("swoosh"); }, 0.8);
    _clock.delayCall([] { playSound("open"); }, 1.2);
  } else if (how == "next") {
    popStar(3);
    _clock.delayCall([] { playSound("swoosh"); }, 0.8);
    _clock.delayCall([] { playSound("open"); }, 1.2);
    _clock.delayCall([] { playSound("otherbuff"); }, 1.8);
    _clock.delayCall([this] { unlockNextRankDot("nextRank"); }, 2);
  } else if (how == "nextRank") {
    lookOfRankupDot();
    Game::inst->particleManager->addBurstParticle(*map_mc, "hit_smoke", _challengeDot->x() + 50,
                                                  _challengeDot->y() + 40);
    if (const auto point = mapPoint(rankup.position))
      map_mc->centerZoomOn({kAll, point->x, point->y}, 0.65, 0.3, true);
  }
}

void MapScene::unlockDot(const std::string& id, bool isLevel, bool lock) {
  zembra::Movie* target = dot(id);
  if (!target)
    return;
  zembra::Movie& lockMovie = movieIn(*target, "lock");
  if (lock) {
    setDotTouch(*target, isLevel, false);
    lockMovie.setVisible(true);
    lockMovie.goTo("idle").stop();
    show(movieIn(*target, "btn"), "bg", false);
    return;
  }
  lockMovie.playTo(zembra::Movie::LAST_FRAME);
  _clock.delayCall([this, id, isLevel] { showDotBgAndAddLisner(id, isLevel); }, 1);
}

void MapScene::showDotBgAndAddLisner(const std::string& id, bool isLevel) {
  zembra::Movie* target = dot(id);
  if (!target)
    return;
  setDotTouch(*target, isLevel, true);
  if (isLevel) {
    show(*target, "lock", false);
    show(movieIn(*target, "btn"), "bg", true);
    return;
  }
  const auto continent = std::any_cast<ContinentCoord>(target->tmpObj);
  _clock.delayCall(
      [this, continent] {
        map_mc->centerZoomOn({continent.id, static_cast<double>(continent.x), static_cast<double>(continent.y)});
      },
      0.5);
}

void MapScene::dispose() {
  if (Game::inst->particleManager)
    Game::inst->particleManager->stopAllParticleSystems();
  if (bgImg)
    bgImg->removeFromParent(true);
  if (up) {
    up->removeFromParent(true);
    up.reset();
  }
  up_mc.reset();
  if (map_mc) {
    map_mc->removeFromParent(true);
    map_mc.reset();
  }
  _dots.clear();
  _challengeDot.reset();
  _challengeDotMod.reset();
  lastLevelDot.reset();
  if (_library) {
    _library->dispose();
    _library.reset();
  }
  _movieCreator.reset();
  if (trophy_mc) {
    trophy_mc->removeFromParent();
    trophy_mc->dispose();
    trophy_mc.reset();
  }
  Main::removeAsset(*Game::assets, "map");
  Scene::dispose();
}

} // namespace scenes
