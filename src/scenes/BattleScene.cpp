#include "scenes/BattleScene.h"

#include "battle/Arena.h"
#include "battle/FightResults.h"
#include "battle/StatsTip.h"
#include "engine/anim/Transitions.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Geometry.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "engine/particles/ParticleSystem.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/creatures/ContinentEnemyCreature.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/MobileAdsAndInapps.h"
#include "particles/ParticleManager.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace scenes {

namespace {

namespace tr = engine::transitions;

namespace {
// How far TO LAB steps aside for the open-more offer.
constexpr double kLabAside = 250;
} // namespace

// The enemy's resting place moves right by the first offset whose substring its name key holds.
struct StandOffset {
  const char* name;
  double offset;
};

// clang-format off
const StandOffset standOffsets[] = {
    {"africa4",    30},
    {"asia3",      30},
    {"asia4",      30},
    {"samerica1",  40},
    {"samerica33", 15},
    {"samerica34", 15},
    {"samerica35", 15},
    {"ocean1",     40},
    {"ocean2",     10},
    {"ocean4",     50},
    {"namerica3",  10},
};

// Fixed fires of two arenas, on top of their background system.
struct ArenaFire {
  int arena;
  const char* id;
  double x;
  double y;
};

const ArenaFire arenaFires[] = {
    {8, "small_fire1", 353, 100},
    {8, "small_fire2", 395, 177},
    {8, "small_fire3", 466, 95},
    {9, "small_fire1", 330, 134},
    {9, "small_fire2", 465, 134},
};

// The icon of a running buff or debuff by its kind.
struct BuffIcon {
  const char* bufftype;
  const char* type;
  const char* icon;
};

const BuffIcon buffIcons[] = {
    {"buff",   "heal",    "buff_03"},
    {"buff",   "def",     "buff_10"},
    {"buff",   "attack",  "buff_09"},
    {"buff",   "spike",   "buff_07"},
    {"buff",   "crit",    "buff_08"},
    {"buff",   "bers",    "buff_13"},
    {"buff",   "evasion", "buff_05"},
    {"debuff", "damage",  "buff_04"},
};

// The sounds of the effect movies; "arm" and "leg" pairs play a second sound 0.2 s later.
struct EffectSound {
  std::vector<const char*> ids;
  const char* sound;
  const char* second;
};

const EffectSound effectSounds[] = {
    {{"efx_heal_04", "efx_buff_heal_09", "efx_15_heal_cool", "efx_20_buff_heal_bat", "efx_25_buff_heal_light"}, "healbuff", nullptr},
    {{"efx_defense_05", "efx_22_defense_cool"}, "defbuff", nullptr},
    {{"efx_asid_06", "efx_debuff_asid_11", "efx_19_debuff_snake", "efx_24_debuff_asid_fish"}, "poisondebuff", nullptr},
    {{"efx_buff_attack_10", "efx_23_buff_attack_fire", "efx_18_buff_scorp"}, "attackbuff", nullptr},
    {{"efx_17_critical"}, "kritbuff", nullptr},
    {{"efx_21_buff_berserk"}, "bersbuff", nullptr},
    {{"efx_arrows_up_07", "efx_13_reflect", "efx_14_reflect_cool", "efx_16_dodge"}, "otherbuff", nullptr},
    {{"efx_hand_01", "efx_30_hand_big", "efx_33_crab_hand", "efx_27_hand_x2"}, "arm", "arm"},
    {{"efx_leg_02", "efx_31_leg_big", "efx_34_dino_leg", "efx_28_leg_x2"}, "leg", "leg"},
    {{"efx_teeth_03", "efx_29_teeth_big", "efx_bloody_08", "efx_26_teeth_x2"}, "arm", "leg"},
    {{"efx_32_laser"}, "laser", nullptr},
    {{"efx_35_grifon"}, "eagle", nullptr},
    {{"efx_stun_12"}, "stun", nullptr},
};

struct NamedColour {
  const char* name;
  std::uint32_t colour;
};

const NamedColour namedColours[] = {
    {"blue",  0x33CCFF},
    {"green", 0x33FF00},
    {"red",   0xFF0000},
    {"white", 0xFFFFFF},
};

// Preset places of floating texts.
struct TextPlace {
  const char* name;
  double x;
  double y;
};

const TextPlace textPlaces[] = {
    {"playerBottom", 150, 440},
    {"enemyBottom",  650, 440},
    {"centerTop",    400, 110},
    {"centerBottom", 400, 440},
};
// clang-format on

constexpr double kBarWidth = 320;
constexpr double kBarY = 44;
constexpr double kSkillY = 500;
constexpr double kCostY = 556;
constexpr double kManaY = 440;
constexpr double kBuffY = kBarY + 48;
// The turn light's opacity under the side whose turn it is.
constexpr double kLightAlpha = 0.5;
// The free refresh's glow.
constexpr std::uint32_t kFreeGlow = 0x00FFFF;
constexpr double kFreeGlowBlur = 3;
// Where the open-more offer stands; the revive offer stands higher, over the creatures' feet.
constexpr double kOpenMoreY = 500;
constexpr double kReviveY = 420;
// A bite's swell of the biter: up to full scale, a pause, back to the fight's scale.
constexpr double kRestScale = 0.9;
constexpr double kSwellTime = 0.2;
constexpr double kSwellPause = 0.5;
constexpr double kShrinkTime = 0.6;
// The tutorial tip's arrow reaches this far from the tip's centre, sideways and down.
constexpr double kTipArrowX = 110;
constexpr double kTipArrowY = 95;
// The results' reward row: entries 80 apart, 24 more after the coins, figures 47 right of their icons.
constexpr double kEntryStep = 80;
constexpr double kCoinsGap = 24;
constexpr double kFigureOffset = 47;
constexpr double kFigureGap = 4;

double skillX(int slot) {
  return 130 + 93 * slot - Main::margin();
}

double buffX(Side side, int index) {
  return side == Side::player ? 40 + 40 * index : 760 - 40 * index;
}

std::uint32_t colourNamed(const std::string& name) {
  for (const NamedColour& row : namedColours)
    if (name == row.name)
      return row.colour;
  return 0xFFFFFF;
}

// A uniform integer from -50 to 49.
double scatter(engine::Random& random) {
  return std::floor(random.next() * 100 - 50);
}

// Centres a picture on its parent's origin, wherever the art puts its own.
void centreOnOrigin(engine::DisplayObject& object) {
  const engine::Rectangle placed = engine::transformedBounds(object.transformationMatrix(), object.getBounds(&object));
  object.setPosition(object.x() - (placed.x + placed.width / 2), object.y() - (placed.y + placed.height / 2));
}

void removeMc(const std::shared_ptr<engine::DisplayObject>& obj) {
  if (obj)
    obj->removeFromParent(true);
}

// Plays `label` to its stop, then idles; a movie without the labels is left as it is.
void playThenStay(zembra::Movie& movie, const std::string& label) {
  try {
    movie.playThenLoop(label, label + "_stop", "stay", "stay_stop");
  } catch (const std::exception& e) {
    engine::trace(std::string("creature label: ") + e.what());
  }
}

PlayableCreature* playableNamed(const std::string& name) {
  return dynamic_cast<PlayableCreature*>(CreaturesManager::inst->getInst(name));
}

ContinentEnemyCreature* carrierNamed(const std::string& name) {
  return dynamic_cast<ContinentEnemyCreature*>(CreaturesManager::inst->getInst(name));
}

} // namespace

// ---- Set-up and the loading chain ------------------------------------------------------------------------

BattleScene::BattleScene()
    : _random(static_cast<std::uint64_t>(engine::MainLoop::current().timeMs())),
      _cosmetic(static_cast<std::uint64_t>(engine::MainLoop::current().timeMs()) ^ 0x636f736d65746963ULL) {
  setName("battle");
  Game& game = *Game::inst;
  if (!game.selectedTournament || game.selectedTournament->pvp) {
    Main::removeAsset(*Game::assets, "menu_ingame");
    throw std::runtime_error(game.selectedTournament ? "PvP fights need the room link" : "no fight ticket");
  }
  _ticket = *game.selectedTournament;
  const Arena& arena =
      chooseArena(_ticket.tutorial, false, game.pvpMatch().selectedArena, 0, _ticket.tournament, _random);
  std::string player = game.selectedChar;
  if (_ticket.challenge == "mod" && game.gameVars.challenges.mod)
    player = game.gameVars.challenges.mod->baseCreature;
  const std::string enemy = _ticket.tutorial ? "tutorial" : (_ticket.enemy ? _ticket.enemy->id : "");
  setup(player, enemy, arena);
}

BattleScene::~BattleScene() = default;

std::function<void()> BattleScene::whileShown(std::function<void()> next, std::function<void()> gone) {
  return [this, alive = std::weak_ptr<bool>(_alive), next = std::move(next), gone = std::move(gone)] {
    if (alive.expired()) {
      gone();
      return;
    }
    try {
      next();
    } catch (const std::exception&) {
      failLoading("the fight", std::current_exception());
    }
  };
}

void BattleScene::failLoading(const std::string& what, const std::exception_ptr& error) {
  // The shell traces it, shows the error dialog and goes back to the title, which disposes this scene.
  Game::inst->showLoadFailure(what, error);
}

void BattleScene::setup(const std::string& playerCreature, const std::string& enemyCreature, const Arena& map) {
  Game::inst->showLoading(0);
  const std::string name = map.map;
  Main::loadAsset(*Game::assets, "assets/arenas/" + name + ".jpg",
                  [done = whileShown(
                       [this, playerCreature, enemyCreature, &map] { doSetup(playerCreature, enemyCreature, map); },
                       [name] { Main::removeAsset(*Game::assets, name, "texture"); })](const std::string&) { done(); });
}

void BattleScene::doSetup(const std::string& playerCreature, const std::string& enemyCreature, const Arena& map) {
  _arenaImg = map.map;
  if (auto picture = Game::assets->getTexture(_arenaImg)) {
    bgImg = std::make_shared<engine::Image>(picture);
    bgImg->setX(-400);
    bgImg->setBlendMode(engine::BlendMode::None);
    bgImg->setTouchable(false);
    addChild(bgImg);
  } else {
    // The fight goes on over the bare stage.
    engine::trace("cannot load assets/arenas/" + _arenaImg + ".jpg");
  }
  ParticleManager& particles = *Game::inst->particleManager;
  particles.startBgParticleSystem(*this, map.partical);
  for (const ArenaFire& fire : arenaFires)
    if (fire.arena == map.number)
      particles.addBParticle(*this, fire.id, fire.x, fire.y, engine::ParticleSystem::kEndless);

  _playerName = playerCreature;
  _player = playableNamed(playerCreature);
  const EnemyCreatures& roster = CreaturesManager::inst->enemyCreatures;
  const EnemyRecord* row = roster.returnCreatureById(enemyCreature);
  if (!_ticket.challenge.empty() && _ticket.enemy)
    _enemySetupObject = *_ticket.enemy;
  else if (row)
    _enemySetupObject = *row;
  if (row)
    _enemy = carrierNamed(row->creature);
  if (!_player || !_enemy || !_enemySetupObject) {
    failLoading("the fight of " + playerCreature + " against " + enemyCreature);
    return;
  }
  _enemy->setupStats(*_enemySetupObject);
  loadLibraryOf(_player, nullptr, &BattleScene::playerLoaded);
}

void BattleScene::loadLibraryOf(PlayableCreature* creature, ContinentEnemyCreature* enemy,
                                void (BattleScene::*next)()) {
  Creature& object = creature ? static_cast<Creature&>(*creature) : static_cast<Creature&>(*enemy);
  object.loadLibrary(whileShown([this, next] { (this->*next)(); }, [&object] { object.disposeLibrary(); }));
}

void BattleScene::playerLoaded() {
  loadLibraryOf(nullptr, _enemy, &BattleScene::enemyLoaded);
}

void BattleScene::enemyLoaded() {
  if (_ticket.tutorial) {
    // Built already: the archive passes the asset queue once more and the creature answers at once.
    loadLibraryOf(_player, nullptr, &BattleScene::tutorialPlayerLoaded);
    return;
  }
  if (_ticket.challenge == "mod" && Game::inst->gameVars.challenges.mod) {
    const ModChallengeState& mod = *Game::inst->gameVars.challenges.mod;
    _setup = modFightAgainst(*_player, mod.skills.value_or(std::vector<int>{}), mod.life, *_enemy, *_enemySetupObject);
    _setup->modWins = mod.wins;
  } else {
    _setup = fightAgainst(*_player, *_enemy, *_enemySetupObject);
    _setup->challenge = _ticket.challenge;
  }
  createCreatures();
  loadUI();
}

void BattleScene::tutorialPlayerLoaded() {
  _setup = tutorialFight(*_player, *_enemy, *_enemySetupObject);
  createCreatures();
  loadUI();
}

void BattleScene::dress(zembra::Movie& movie, const std::vector<LookPart>& look) {
  for (const LookPart& part : look) {
    auto* child = dynamic_cast<zembra::Movie*>(movie.getChildByName(part.name));
    if (!child)
      continue;
    child->goTo(part.frame);
    if (part.filter)
      child->setFilters({engine::ColorMatrixFilter().tint(0x000000, 0.45)});
    child->playChildrenOnly();
    if (part.name == "head")
      if (zembra::Movie* look = headLook(movie)) {
        try {
          look->loopBetweenFrames("stay", "stay_stop");
        } catch (const std::exception&) {
          // A head look without the idle labels stays as it is.
        }
      }
  }
  movie.loopBetweenFrames("stay", "stay_stop");
}

void BattleScene::createCreatures() {
  Game& game = *Game::inst;
  const RankupState& rankup = game.gameVars.challenges.rankup;
  _setup->rank = rankup.rank;
  _setup->stars = rankup.stars;
  _setup->showPrefight = game.gameVars.showPrefight;
  _enemy->setupLook(_enemySetupObject->look);

  _playerMovieCreator = std::make_unique<MovieCreator>(_player->_library, &_clock.juggler());
  _enemyMovieCreator = std::make_unique<MovieCreator>(_enemy->_library, &_clock.juggler());
  _player_movie = _playerMovieCreator->createMovie("char_mc");
  _player_movie->setName("player_mc");
  _player_movie->setPosition(200, 400);
  _player_movie->setScale(0.9);
  addChild(_player_movie);
  _enemy_movie = _enemyMovieCreator->createMovie("char_mc");
  _enemy_movie->setName("enemy_mc");
  _enemy_movie->setPosition(600, 400);
  _enemy_movie->setScaleX(-0.9);
  _enemy_movie->setScaleY(0.9);
  addChild(_enemy_movie);

  const bool mod = _ticket.challenge == "mod" && game.gameVars.challenges.mod;
  dress(*_player_movie, mod ? game.gameVars.challenges.mod->look.value_or(_player->look) : _player->look);
  dress(*_enemy_movie, _enemy->look);
}

void BattleScene::loadUI() {
  const auto bytes = Game::assets->getByteArray("menu_ingame");
  if (!bytes) {
    failLoading("assets/menu_ingame.zip");
    return;
  }
  _uiFuture = zembra::LibraryLoader::loadBytes(*bytes);
  std::weak_ptr<bool> alive = _alive;
  _uiFuture->succeeded().connect([this, alive](const std::any& value) {
    auto library = std::any_cast<std::shared_ptr<zembra::Library>>(value);
    if (alive.expired()) {
      library->dispose();
      return;
    }
    try {
      setupUI(std::move(library));
    } catch (const std::exception&) {
      failLoading("assets/menu_ingame.zip", std::current_exception());
    }
  });
  _uiFuture->failed().connect([this, alive](const std::exception_ptr& error) {
    if (!alive.expired())
      failLoading("assets/menu_ingame.zip", error);
  });
}

// ---- The interface ---------------------------------------------------------------------------------------

std::shared_ptr<zembra::Movie> BattleScene::uiMovie(const std::string& symbol, const std::string& name, double x,
                                                    double y) {
  auto movie = _uiMovieCreator->createMovie(symbol);
  movie->setName(name);
  movie->setPosition(x, y);
  return movie;
}

std::shared_ptr<engine::TextField> BattleScene::field(double width, double height, const std::string& font, double size,
                                                      std::uint32_t color, const std::string& name,
                                                      engine::HAlign align) {
  auto text = panelkit::label({width, height, font, size, "", color, align});
  text->setName(name);
  return text;
}

void BattleScene::addButton(zembra::Movie& button, std::function<void()> onPress, std::function<void(bool)> onRelease) {
  button.addEventListener(engine::Event::TOUCH, [&button, onPress = std::move(onPress),
                                                 onRelease = std::move(onRelease)](engine::Event& event) {
    const auto* touches = dynamic_cast<engine::TouchEvent*>(&event);
    const auto touch = touches ? touches->getTouch(button) : std::nullopt;
    const bool began = touch && touch->phase == engine::TouchPhase::Began;
    const bool ended = touch && touch->phase == engine::TouchPhase::Ended;
    const bool completed = pressCompleted(event, button, [&button](bool tap) {
      try {
        showButtonFrame(button, tap);
      } catch (const std::exception&) {
        // Art without a tap look keeps its frame.
      }
    });
    if (began && onPress)
      onPress();
    if (ended && onRelease)
      onRelease(completed);
  });
}

void BattleScene::setupUI(std::shared_ptr<zembra::Library> library) {
  _uiLibrary = std::move(library);
  _uiMovieCreator = std::make_unique<MovieCreator>(_uiLibrary, &_clock.juggler());
  Game& game = *Game::inst;
  const double mX = Main::margin();

  _ui = std::make_shared<engine::Sprite>();
  _ui->setName("ui");
  _ui_light = std::make_shared<engine::Sprite>();
  _ui_light->setName("light");
  auto light = _uiLibrary->createImage("light_sp");
  centreOnOrigin(*light);
  _ui_light->addChild(light);
  _ui_light->setScaleX(2.4);
  _ui_light->setScaleY(2);
  _ui_light->setPosition(190, 400);
  _ui_light->setAlpha(0);
  _ui_light->setTouchable(false);
  addChild(_ui_light);

  _ui_skillsBg = uiMovie("skillsBg_mc", "skillsBg", 70 - mX, 420);
  auto clock = field(200, 40, "A_Machine", 30, 0xFFFFFF, "txt");
  clock->setPosition(230, 4);
  _ui_skillsBg->addChild(clock);
  _ui_skillsBg->setVisible(false);
  _ui->addChild(_ui_skillsBg);

  _shop_btn = uiMovie("menu_shop_btn_1", "shop_btn", 50 - mX, 500);
  _shop_btn->goTo(0).stop();
  _shop_btn->setVisible(false);
  addButton(*_shop_btn, nullptr, [this](bool completed) {
    if (completed)
      _engine->onShopButtonTriggered();
  });
  _ui->addChild(_shop_btn);

  for (int i = 0; i < 10; ++i) {
    auto mana = uiMovie("energy_mc", "energy" + std::to_string(i), 184 + 48 * i - mX, kManaY);
    mana->goTo("on");
    mana->playChildrenOnly();
    mana->tmpInt = 1;
    mana->setVisible(false);
    mana->setTouchable(false);
    _ui->addChild(mana);
    _energyBtnsArr[i] = mana;
  }

  _ui_refresh_btn = uiMovie("refresh_mc", "refresh_btn", 690 - mX, 495);
  _ui_refresh_btn->setVisible(false);
  addButton(
      *_ui_refresh_btn,
      [this] {
        aimTip(*_ui_refresh_btn, 6, "bottom");
        _engine->pressRefresh();
      },
      [this](bool completed) { _engine->releaseRefresh(completed); });
  _ui->addChild(_ui_refresh_btn);

  for (int i = 0; i < 7; ++i) {
    auto plate = uiMovie("skill_cost_mc", "cost" + std::to_string(i), i < 6 ? skillX(i) : 690 - mX, kCostY);
    plate->goTo("on").stop();
    auto number = field(40, 24, "A_Machine", 15, 0xFFFFFF, "txt");
    number->setPosition(-20, -12);
    plate->addChild(number);
    plate->setVisible(false);
    plate->setTouchable(false);
    _ui->addChild(plate);
    _costBtnsArr[i] = plate;
  }

  // Names, bars and life numbers of both sides.
  auto playerName = field(300, 40, game.currentFontFamily, 25, 0xFFFFFF, "playerNameTf", engine::HAlign::Left);
  playerName->setAutoScale(true);
  playerName->setText(_ticket.challenge == "mod" && game.gameVars.challenges.mod ? game.gameVars.challenges.mod->name
                                                                                 : _player->getCreatureName());
  playerName->setPosition(28, 0);
  _ui->addChild(playerName);
  auto enemyName = field(300, 40, game.currentFontFamily, 25, 0xFFFFFF, "enemyNameTf", engine::HAlign::Right);
  enemyName->setAutoScale(true);
  enemyName->setText(getText(_enemySetupObject->name));
  enemyName->setPosition(472, 0);
  _ui->addChild(enemyName);

  auto back1 = _uiLibrary->createImage("health_sprite_back");
  back1->setName("health_back1");
  back1->setPosition(20, kBarY - 6);
  _ui->addChild(back1);
  auto back2 = _uiLibrary->createImage("health_sprite_back");
  back2->setName("health_back2");
  back2->setPosition(780, kBarY - 6);
  back2->setScaleX(-1);
  _ui->addChild(back2);
  _ui_player_health_mc = uiMovie("health_mc", "player_health", 28, kBarY);
  _ui_enemy_health_mc = uiMovie("health_mc", "enemy_health", 772, kBarY);
  _ui_player_health_line_mc = uiMovie("health_line_white", "player_health_line", 27, kBarY - 2);
  _ui_enemy_health_line_mc = uiMovie("health_line_white", "enemy_health_line", 773, kBarY - 2);
  _ui_enemy_health_line_mc->setScaleX(-1);
  _ui_white_health_mc = uiMovie("health_mc", "white_health", 28, kBarY);
  _ui_white_health_mc->setFilters({engine::ColorMatrixFilter().adjustBrightness(1)});
  for (const auto& part : {_ui_player_health_mc, _ui_enemy_health_mc, _ui_player_health_line_mc,
                           _ui_enemy_health_line_mc, _ui_white_health_mc}) {
    part->stop();
    part->setTouchable(false);
  }
  setBar(Side::player, 0);
  setBar(Side::enemy, 0);
  _ui->addChild(_ui_player_health_mc);
  _ui->addChild(_ui_enemy_health_mc);
  _ui->addChild(_ui_player_health_line_mc);
  _ui->addChild(_ui_enemy_health_line_mc);

  _playerLifeTxt = field(100, 24, "A_Machine", 20, 0xFFFFFF, "playerLife_txt");
  _playerLifeTxt->setPosition(58, kBarY + 16);
  _playerLifeTxt->setText(std::to_string(_setup->playerLife));
  _enemyLifeTxt = field(100, 24, "A_Machine", 20, 0xFFFFFF, "enemyLife_txt");
  _enemyLifeTxt->setPosition(642, kBarY + 16);
  _enemyLifeTxt->setText(std::to_string(_setup->enemy.life));
  _ui->addChild(_playerLifeTxt);
  _ui->addChild(_enemyLifeTxt);
  auto playerHeart = _uiLibrary->createImage("heart_sp");
  playerHeart->setName("player_heart_img");
  playerHeart->setPosition(40, kBarY + 18);
  auto enemyHeart = _uiLibrary->createImage("heart_sp");
  enemyHeart->setName("enemy_heart_img");
  enemyHeart->setPosition(734, kBarY + 18);
  _ui->addChild(playerHeart);
  _ui->addChild(enemyHeart);
  _vs = uiMovie("vs_mc", "vs_mc", 400, kBarY + 8);
  _vs->goTo(0).stop();
  _vs->setScale(2.5);
  _vs->setAlpha(0);
  _ui->addChild(_vs);

  // The skill buttons come from the player creature's own library.
  for (int i = 0; i < 6; ++i) {
    auto button = _playerMovieCreator->createMovie("skill_icon");
    button->setName("skill" + std::to_string(i));
    button->setPosition(skillX(i), kSkillY);
    button->tmpInt = i;
    button->goTo("default").stop();
    button->setVisible(false);
    addButton(
        *button,
        [this, i, target = button.get()] {
          aimTip(*target, 0, "bottom");
          _engine->pressSkill(i);
        },
        [this, i](bool completed) { _engine->releaseSkill(i, completed); });
    _ui->addChild(button);
    _btnsArr[i] = button;
  }

  _buffsContainer = std::make_shared<engine::Sprite>();
  _buffsContainer->setName("buffsContainer");
  _buffsContainer->setTouchable(false);
  _effectsSprite = std::make_shared<engine::Sprite>();
  _effectsSprite->setName("effectsSprite");
  _effectsSprite->setTouchable(false);
  _ui->addChild(_buffsContainer);
  _ui->addChild(_effectsSprite);
  for (const auto& [name, x] : {std::pair{"playerInfo_hit", 0.0}, std::pair{"enemyInfo_hit", 450.0}}) {
    auto area = std::make_shared<engine::Quad>(350, 100, 0x000000);
    area->setName(name);
    area->setAlpha(0);
    area->setX(x);
    const Side side = x == 0 ? Side::player : Side::enemy;
    area->addEventListener(engine::Event::TOUCH, [this, side, target = area.get()](engine::Event& event) {
      onPlayerEnemyInfoButtonTriggered(static_cast<engine::TouchEvent&>(event), *target, side);
    });
    _ui->addChild(area);
  }

  addChild(_player_movie);
  addChild(_enemy_movie);
  addChild(_ui);

  _engine = std::make_unique<BattleEngine>(std::move(*_setup), _clock, *this, *this, _random, _cosmetic);
  Game& owner = *Game::inst;
  _results = std::make_unique<FightResults>(_ticket,
                                            ResultsContext{owner.gameVars, owner.lastWonObj, *_player,
                                                           CreaturesManager::inst->creaturesList, owner._ui->_items,
                                                           owner, _random, [] { Game::inst->writeSO(); }},
                                            savedStreak);
  _chests = std::make_unique<RewardChests>(*_results);
  _setup.reset();
  _engine->setupUI();
}

void BattleScene::onPlayerEnemyInfoButtonTriggered(engine::TouchEvent& event, engine::DisplayObject& area, Side side) {
  if (event.getTouch(area, engine::TouchPhase::Began)) {
    showTip(false, "", "", true);
    const bool modPlayer = side == Side::player && _ticket.challenge == "mod";
    const StatsTip tip = statsTip(_engine->fighter(side), _engine->buffs(side), modPlayer,
                                  [this](const std::string& key) { return getText(key); });
    aimTip(area, 256, "top");
    showTip(true, tip.title, tip.body, true);
  } else if (event.getTouch(area, engine::TouchPhase::Ended)) {
    showTip(false, "", "", true);
  }
}

void BattleScene::aimTip(const engine::DisplayObject& object, double below, const std::string& arrowPosition) {
  // The tooltip takes a point of the design area; the scene's interface lies shifted by the side margin.
  const engine::Rectangle box = object.getBounds(Game::inst);
  _tipX = box.x + box.width / 2 - Main::margin();
  _tipY = box.y + below;
  _tipArrow = arrowPosition;
}

void BattleScene::startTheGame() {
  if (_engine)
    _engine->startTheGame();
}

void BattleScene::rewardComplete(const std::string& result) {
  if (_openMorePending) {
    if (result == "complete") {
      _chests->openMoreComplete();
      for (std::size_t i = 0; i < _chestMovies.size(); ++i)
        if (auto* button = _chestMovies[i]->getChildByName("btn"))
          button->setVisible(!_chests->chests()[i].opened);
      if (_toLab)
        _toLab->setVisible(false);
    } else if (result == "closed") {
      _openMorePending = false;
      if (_toLab)
        _toLab->setX(_toLab->x() - kLabAside);
      showLabBtn();
    }
    return;
  }
  if (_engine)
    _engine->rewardComplete(result);
}

void BattleScene::useShopItem(const std::string& whatItem) {
  if (_engine)
    _engine->useShopItem(whatItem);
}

// ---- Disposal --------------------------------------------------------------------------------------------

void BattleScene::dispose() {
  // A fight left after its end keeps its result.
  if (_engine)
    _engine->settleOnLeaving();
  // Whatever the chain still waits for frees what it brings when it arrives.
  _alive.reset();
  showTip(false, "", "", false);
  // A fight left while it loads takes the loading overlay with it.
  Game::inst->showLoading(1);
  if (Game::inst->particleManager)
    Game::inst->particleManager->stopAllParticleSystems();
  removeMc(bgImg);
  removeMc(_player_movie);
  removeMc(_enemy_movie);
  removeMc(_prefight);
  removeMc(_reardVideo_sp);
  removeMc(_winlose);
  removeMc(_ui);
  removeMc(_ui_light);
  _buffBtns.clear();
  // Each step is safe whatever the chain reached; the creatures ignore a library that was never built.
  if (_player) {
    // A mod fight lent the base animal the mod stats; the player's creature of that kind leaves with its own.
    if (_ticket.challenge == "mod")
      _player->calculateStats();
    _player->disposeLibrary();
  }
  if (_enemy)
    _enemy->disposeLibrary();
  _playerMovieCreator.reset();
  _enemyMovieCreator.reset();
  _uiMovieCreator.reset();
  if (_uiLibrary) {
    _uiLibrary->dispose();
    _uiLibrary.reset();
  }
  Main::removeAsset(*Game::assets, "menu_ingame");
  if (!_arenaImg.empty())
    Main::removeAsset(*Game::assets, _arenaImg, "texture");
  Scene::dispose();
}

// ---- Drawing helpers -------------------------------------------------------------------------------------

void BattleScene::later(double delay, std::function<void()> fn) {
  if (delay <= 0)
    fn();
  else
    _clock.delayCall(std::move(fn), delay);
}

void BattleScene::tweenTo(const std::shared_ptr<engine::DisplayObject>& target, double time, engine::TweenProps props) {
  _clock.tween(target, time, props);
}

zembra::Movie& BattleScene::movieOf(Side side) const {
  return side == Side::player ? *_player_movie : *_enemy_movie;
}

zembra::Movie* BattleScene::headLook(zembra::Movie& creature) const {
  auto* head = dynamic_cast<zembra::Movie*>(creature.getChildByName("head"));
  if (!head || head->frame() < 0 || head->frame() >= head->numChildren())
    return nullptr;
  return dynamic_cast<zembra::Movie*>(head->getChildAt(head->frame()).get());
}

void BattleScene::silhouette(zembra::Movie& creature, bool on) {
  for (int i = 0; i < creature.numChildren(); ++i) {
    const auto& child = creature.getChildAt(i);
    if (!dynamic_cast<zembra::Movie*>(child.get()))
      continue;
    if (on) {
      _keptFilters[child.get()] = child->filters();
      child->setFilters({engine::ColorMatrixFilter().adjustBrightness(-1)});
    } else {
      const auto kept = _keptFilters.find(child.get());
      child->setFilters(kept == _keptFilters.end() ? std::vector<engine::Filter>{} : kept->second);
    }
  }
  if (!on)
    creature.setFilters({});
}

// A fill `width` long: the player's grows right from x 28, the enemy's left from x 772; each line marks the
// fill's inner end.
void BattleScene::setBar(Side side, double width) {
  auto& fill = side == Side::player ? _ui_player_health_mc : _ui_enemy_health_mc;
  auto& line = side == Side::player ? _ui_player_health_line_mc : _ui_enemy_health_line_mc;
  fill->setScaleX(width / kBarWidth);
  fill->setX(side == Side::player ? 28 : 772 - width);
  line->setX(side == Side::player ? 27 + width : 773 - width);
}

void BattleScene::bringLifeToTop(Side side) {
  for (const char* name :
       {side == Side::player ? "playerLife_txt" : "enemyLife_txt",
        side == Side::player ? "player_heart_img" : "enemy_heart_img", "playerInfo_hit", "enemyInfo_hit"})
    if (auto* object = _ui->getChildByName(name))
      _ui->setChildIndex(object, _ui->numChildren() - 1);
}

// Over 2 s, linearly: the fill to `width` and its line with it.
void BattleScene::growBar(Side side, double width) {
  const bool player = side == Side::player;
  engine::TweenProps fill;
  fill.scaleX = width / kBarWidth;
  if (!player)
    fill.x = 772 - width;
  tweenTo(player ? _ui_player_health_mc : _ui_enemy_health_mc, 2, fill);
  engine::TweenProps line;
  line.x = player ? 27 + width : 773 - width;
  tweenTo(player ? _ui_player_health_line_mc : _ui_enemy_health_line_mc, 2, line);
}

// The creature braces itself; a puff of smoke rises in front of it, on the side that faces the other.
void BattleScene::takeStance(Side side) {
  playThenStay(movieOf(side), "defense");
  addBurstParticle("smoke", side == Side::player ? 260 : 540 + _enemyOffset, 380, 0.3);
}

double BattleScene::restX(Side side) const {
  return side == Side::player ? 200 : 600 + _enemyOffset;
}

// ---- The prefight ----------------------------------------------------------------------------------------

void BattleScene::playPrefight(int step) {
  const double mX = Main::margin();
  const auto slide = [this](const std::shared_ptr<engine::DisplayObject>& target, double time, double x, double alpha,
                            engine::Transition curve, double delay = 0) {
    engine::TweenProps props;
    props.x = x;
    props.alpha = alpha;
    props.transition = curve;
    props.delay = delay;
    tweenTo(target, time, props);
  };
  const auto enter = [this](const std::shared_ptr<zembra::Movie>& movie, double scaleX) {
    movie->setPosition(400, 420);
    movie->setScaleX(1.4 * scaleX);
    movie->setScaleY(1.4);
    engine::TweenProps props;
    props.scaleX = scaleX;
    props.scaleY = 1;
    props.transition = tr::easeOut;
    tweenTo(movie, 1, props);
    silhouette(*movie, true);
    addChild(movie);
  };
  switch (step) {
  case 1: {
    _prefight = std::make_shared<engine::Sprite>();
    _prefight->setName("prefight");
    auto backdrop = std::make_shared<engine::Quad>(800 + 2 * mX, 600, 0x0A0C12);
    backdrop->setX(-mX);
    _prefight->addChild(backdrop);
    auto mc = uiMovie("prefight_mc", "mc", 400, 300);
    mc->goTo("step1").playTo("step1_stop");
    _prefight->addChild(mc);
    const std::string font = Game::inst->currentFontFamily;
    _playerNameBig = field(400, 200, font, 45, 0x202020, "playername_txt");
    _playerNameBig->setText(static_cast<engine::TextField&>(*_ui->childByName("playerNameTf")).text());
    _enemyNameBig = field(400, 200, font, 45, 0x202020, "enemyname_txt");
    _enemyNameBig->setText(static_cast<engine::TextField&>(*_ui->childByName("enemyNameTf")).text());
    for (const auto& name : {_playerNameBig, _enemyNameBig}) {
      auto format = name->format();
      format.leading = -6;
      name->setFormat(format);
      name->setFilters({engine::DropShadowFilter{2, 0.785, 0xFFFFFF, 0.8, 2, 1}});
      name->setVisible(false);
      _prefight->addChild(name);
    }
    addChild(_prefight);
    _enemy_movie->setVisible(false);
    enter(_player_movie, 1);
    break;
  }
  case 15:
    _playerNameBig->setVisible(true);
    _playerNameBig->setPosition(800, 380);
    _playerNameBig->setAlpha(0);
    slide(_playerNameBig, 0.5, 0, 1, tr::easeOutBack);
    _player_movie->setScale(1);
    silhouette(*_player_movie, false);
    playThenStay(*_player_movie, "attack_hand");
    break;
  case 2:
    _playerNameBig->setVisible(false);
    _player_movie->setVisible(false);
    static_cast<zembra::Movie&>(*_prefight->childByName("mc")).goTo("step2").playTo("step2_stop");
    _enemy_movie->setVisible(true);
    enter(_enemy_movie, -1);
    break;
  case 25:
    _enemyNameBig->setVisible(true);
    _enemyNameBig->setPosition(-400, 380);
    _enemyNameBig->setAlpha(0);
    slide(_enemyNameBig, 0.5, 0, 1, tr::easeOutBack);
    _enemy_movie->setScaleX(-1);
    _enemy_movie->setScaleY(1);
    silhouette(*_enemy_movie, false);
    playThenStay(*_enemy_movie, "attack_teeth");
    if (zembra::Movie* head = headLook(*_enemy_movie))
      playThenStay(*head, "attack_teeth");
    break;
  case 3: {
    for (const auto& name : {_playerNameBig, _enemyNameBig}) {
      auto format = name->format();
      format.color = 0xF4F4F4;
      name->setFormat(format);
      name->setFilters({engine::DropShadowFilter{2, 0.785, 0x000000, 0.8, 2, 1}});
      name->setVisible(true);
      name->setAlpha(0);
    }
    _playerNameBig->setX(-400);
    _enemyNameBig->setX(800);
    slide(_playerNameBig, 1, 0, 1, tr::easeOut, 0.3);
    slide(_enemyNameBig, 1, 400, 1, tr::easeOut, 0.3);
    slide(_playerNameBig, 0.6, -400, 0, tr::easeInBack, 1.3);
    slide(_enemyNameBig, 0.6, 800, 0, tr::easeInBack, 1.3);
    for (const Side side : {Side::player, Side::enemy}) {
      auto& movie = side == Side::player ? _player_movie : _enemy_movie;
      movie->setVisible(true);
      movie->setAlpha(0);
      movie->setPosition(side == Side::player ? -150 : 950, 400);
      slide(movie, 0.9, side == Side::player ? 200 : 600, 1, tr::easeOut);
    }
    static_cast<zembra::Movie&>(*_prefight->childByName("mc")).goTo("step3").playTo("step3_stop");
    break;
  }
  case 4:
    slide(_player_movie, 0.3, -150, 0, tr::easeInBack);
    slide(_enemy_movie, 0.3, 950, 0, tr::easeInBack);
    break;
  case 5:
    removeMc(_prefight);
    _prefight.reset();
    _playerNameBig.reset();
    _enemyNameBig.reset();
    break;
  case 6: {
    for (const StandOffset& row : standOffsets)
      if (_enemySetupObject->name.find(row.name) != std::string::npos) {
        _enemyOffset = row.offset;
        break;
      }
    for (const Side side : {Side::player, Side::enemy}) {
      zembra::Movie& movie = movieOf(side);
      const std::shared_ptr<zembra::Movie>& shared = side == Side::player ? _player_movie : _enemy_movie;
      const double toward = side == Side::player ? -150 : 150;
      movie.setScaleX(side == Side::player ? 0.9 : -0.9);
      movie.setScaleY(0.9);
      movie.setAlpha(0);
      movie.setPosition(restX(side) + toward, 400);
      movie.setVisible(true);
      slide(shared, 0.5, restX(side), 1, tr::easeOut, side == Side::player ? 0 : 0.4);
      later(side == Side::player ? 0 : 0.4, [this, side] { takeStance(side); });
    }
    addChild(_player_movie);
    addChild(_enemy_movie);
    growBar(Side::player, _engine->playerLife * kBarWidth / _engine->fighter(Side::player).life);
    growBar(Side::enemy, kBarWidth);
    engine::TweenProps badge;
    badge.scaleX = 1;
    badge.scaleY = 1;
    badge.alpha = 1;
    badge.transition = tr::easeOutBack;
    tweenTo(_vs, 1, badge);
    later(2.5, [this] { addChild(_ui); });
    break;
  }
  default:
    break;
  }
}

// ---- Effects, hits and lives -----------------------------------------------------------------------------

void BattleScene::addEffect(const std::vector<AnimationEffect>& effList, Side targetCreature, double delay) {
  later(delay, [this, effList, targetCreature] {
    for (const AnimationEffect& entry : effList) {
      for (const EffectSound& row : effectSounds)
        if (std::find(row.ids.begin(), row.ids.end(), entry.eff) != row.ids.end()) {
          playSound(row.sound, false, 0);
          if (row.second)
            playSound(row.second, false, 0.2);
        }
      std::shared_ptr<zembra::Movie> movie;
      try {
        movie = _uiMovieCreator->createMovie(entry.eff);
      } catch (const std::exception& e) {
        engine::trace(std::string("effect: ") + e.what());
        continue;
      }
      const Side side = entry.target == "self" ? opposite(targetCreature) : targetCreature;
      if (side == Side::player)
        movie->setScaleX(-1);
      const zembra::Movie& creature = movieOf(side);
      movie->setPosition(creature.x(), creature.y());
      movie->setTouchable(false);
      _effectsSprite->addChild(movie);
      _clock.delayCall([movie] { movie->removeFromParent(true); }, movie->numFrames() / 30.0);
    }
  });
}

void BattleScene::playDamageAnim(Side targetCreature, double delay) {
  later(delay, [this, targetCreature] { playThenStay(movieOf(targetCreature), "damage"); });
}

void BattleScene::playAnimation(Side creature, const std::string& label, bool head, bool pulse) {
  zembra::Movie& movie = movieOf(creature);
  if (!pulse) {
    playThenStay(movie, label);
    return;
  }
  if (head)
    if (zembra::Movie* look = headLook(movie))
      playThenStay(*look, label);
  // A bite lands with a swell of the biter from the fight's scale to full size and back; the enemy's mirrored.
  const double mirror = creature == Side::player ? 1 : -1;
  const auto& shared = creature == Side::player ? _player_movie : _enemy_movie;
  _clock.juggler().removeTweens(shared.get());
  movie.setScaleX(kRestScale * mirror);
  movie.setScaleY(kRestScale);
  engine::TweenProps swell;
  swell.scaleX = mirror;
  swell.scaleY = 1;
  swell.transition = tr::easeIn;
  tweenTo(shared, kSwellTime, swell);
  engine::TweenProps shrink;
  shrink.scaleX = kRestScale * mirror;
  shrink.scaleY = kRestScale;
  shrink.delay = kSwellTime + kSwellPause;
  shrink.transition = tr::easeOut;
  tweenTo(shared, kShrinkTime, shrink);
}

void BattleScene::bringToFront(Side doer) {
  addChild(doer == Side::player ? _player_movie : _enemy_movie);
  addChild(_ui);
}

void BattleScene::animateHpBar(Side who, double dmg, bool isCrit, int, int newLife, double delay) {
  later(delay, [this, who, dmg, isCrit, newLife] {
    const Side side = opposite(who);
    const double max = _engine->fighter(side).life;
    auto& fill = side == Side::player ? _ui_player_health_mc : _ui_enemy_health_mc;
    auto& line = side == Side::player ? _ui_player_health_line_mc : _ui_enemy_health_line_mc;
    // The trailing bar shows the stretch the change took, from the fill as it was.
    _clock.juggler().removeTweens(_ui_white_health_mc.get());
    _ui_white_health_mc->setX(fill->x());
    _ui_white_health_mc->setScaleX(fill->scaleX());
    _ui_white_health_mc->setAlpha(1);
    // The bar follows the life actually left, so it is empty at 0.
    setBar(side, std::max(0, newLife) * kBarWidth / max);
    for (const auto& part : {_ui_white_health_mc, fill, line})
      _ui->addChild(part);
    auto& lifeText = side == Side::player ? _playerLifeTxt : _enemyLifeTxt;
    lifeText->setText(std::to_string(_engine->lifeOf(side)));
    bringLifeToTop(side);
    FloatingText amount;
    amount.amount = static_cast<int>(std::clamp(dmg, -1e9, 1e9));
    amount.isCrit = isCrit;
    addTextOnCreature(side, amount);
    if (isCrit) {
      FloatingText word;
      word.customText = getText("crit");
      word.customDelay = 0.2;
      word.customColor = "red";
      addTextOnCreature(side, word);
    }
    engine::TweenProps fade;
    fade.alpha = 0;
    fade.delay = 0.5;
    fade.transition = tr::easeIn;
    tweenTo(_ui_white_health_mc, 0.6, fade);
  });
}

void BattleScene::addTextOnCreature(Side targetCreature, const FloatingText& text) {
  const bool custom = !text.customText.empty();
  engine::TextFormat format;
  std::string shown = text.customText;
  if (custom) {
    format.font = Game::inst->currentFontFamily;
    format.size = text.customSize;
    format.color = colourNamed(text.customColor);
  } else {
    format.font = "A_Machine";
    if (text.amount < 0) {
      shown = "+" + std::to_string(-static_cast<long long>(text.amount));
      format.size = 60;
      format.color = 0x00FF00;
    } else {
      shown = std::to_string(text.amount);
      const double u = std::floor(_cosmetic.next() * 20);
      format.size = (text.isCrit ? 70 : 50) + u;
      format.color = text.isCrit ? 0xFF0000 : 0xFFFFFF;
    }
  }
  auto holder = std::make_shared<engine::Sprite>();
  holder->setTouchable(false);
  auto label = std::make_shared<engine::TextField>(250, 130, shown, format);
  label->setAutoScale(true);
  label->setPosition(-125, -65);
  if (Game::inst->gameVars.quality >= 3)
    label->setFilters({engine::DropShadowFilter{2, 0.785, 0x000000, 0.8, 1.5, 1}});
  holder->addChild(label);
  double y = 250 + scatter(_cosmetic) + (custom ? text.additionalY : 0);
  double x = (targetCreature == Side::player ? 200 : 600) + scatter(_cosmetic);
  for (const TextPlace& place : textPlaces)
    if (text.customPosition == place.name) {
      x = place.x;
      y = place.y;
    }
  holder->setPosition(x, y);
  holder->setAlpha(0);
  holder->setScale(1.5);
  addChild(holder);

  const std::string& motion = text.customAnimation;
  engine::TweenProps in;
  in.alpha = 1;
  in.scaleX = 1;
  in.scaleY = 1;
  in.delay = text.customDelay;
  in.transition =
      motion == "income" || motion == "toleft" || motion == "toright" ? tr::easeOutBack : tr::easeOutElastic;
  tweenTo(holder, motion == "income" ? 0.4 : 0.2, in);
  const double outAt = text.customDelay * (1 + text.customBonusTime) + 0.5;
  const double v = 50 + _cosmetic.next() * 50;
  engine::TweenProps out;
  out.alpha = 0;
  out.delay = outAt;
  if (motion == "income") {
    out.scaleX = 0;
    out.scaleY = 0;
    out.transition = tr::easeInBack;
  } else {
    out.transition = tr::easeIn;
    if (motion == "toleft")
      out.x = x - v;
    else if (motion == "toright")
      out.x = x + v;
    else
      out.y = y - v;
  }
  tweenTo(holder, motion == "income" ? 0.2 : 0.3, out);
  _clock.delayCall([holder] { holder->removeFromParent(true); }, outAt + 0.3);
}

void BattleScene::moveTurnLight(Side side) {
  engine::TweenProps props;
  props.x = side == Side::player ? 190 : 610;
  props.alpha = kLightAlpha;
  props.transition = tr::easeOut;
  tweenTo(_ui_light, 0.5, props);
}

// ---- Buff icons ------------------------------------------------------------------------------------------

void BattleScene::addBuffButton(Side who, const RunningBuff& buff) {
  auto holder = std::make_shared<engine::Sprite>();
  holder->setName("buff" + std::to_string(buff.id));
  holder->setPosition(buffX(who, static_cast<int>(_engine->buffs(who).size())), kBuffY);
  auto number = field(30, 20, "A_Machine", 15, 0xFFFFFF, "txt");
  number->setPosition(-15, 14);
  number->setText(std::to_string(buff.time));
  holder->addChild(number);
  const bool bers = buff.bufftype == "buff" && buff.type == "bers";
  auto plate = _uiLibrary->createImage(buff.bufftype == "debuff" ? "buff_numb_01"
                                       : bers                    ? "buff_numb_03"
                                                                 : "buff_numb_02");
  centreOnOrigin(*plate);
  holder->addChild(plate);
  for (const BuffIcon& row : buffIcons)
    if (buff.bufftype == row.bufftype && buff.type == row.type) {
      auto icon = _uiLibrary->createImage(row.icon);
      icon->setScale(0.7);
      centreOnOrigin(*icon);
      holder->addChild(icon);
    }
  _buffsContainer->addChild(holder);
  _buffBtns[buff.id] = holder;
  slideBuffButtons();
}

void BattleScene::slideBuffButtons() {
  for (const Side side : {Side::player, Side::enemy}) {
    const BuffList& list = _engine->buffs(side);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto found = _buffBtns.find(list[i]->id);
      if (found == _buffBtns.end())
        continue;
      engine::TweenProps props;
      props.x = buffX(side, static_cast<int>(i));
      props.transition = tr::easeOut;
      tweenTo(found->second, 0.45, props);
    }
  }
}

void BattleScene::setupBuffButton(const RunningBuff& buff) {
  slideBuffButtons();
  const auto found = _buffBtns.find(buff.id);
  if (found == _buffBtns.end())
    return;
  auto& number = static_cast<engine::TextField&>(*found->second->childByName("txt"));
  const bool counted = buff.bufftype == "buff" && buff.type != "heal";
  const bool running = counted ? buff.time >= 0 : buff.time > 0;
  if (running) {
    number.setText(std::to_string(counted ? buff.time + 1 : buff.time));
    return;
  }
  number.setText("");
  engine::TweenProps fade;
  fade.alpha = 0;
  tweenTo(found->second, 1, fade);
}

void BattleScene::removeBuffButtons(const std::vector<int>& buffIds) {
  for (const int id : buffIds) {
    const auto found = _buffBtns.find(id);
    if (found == _buffBtns.end())
      continue;
    found->second->removeFromParent(true);
    _buffBtns.erase(found);
  }
  slideBuffButtons();
}

// ---- The player's bar ------------------------------------------------------------------------------------

void BattleScene::setupButtons(int litBefore) {
  const int energy = _engine->energy;
  for (int i = 0; i < 10; ++i) {
    zembra::Movie& mana = *_energyBtnsArr[i];
    mana.setVisible(true);
    if (i < litBefore) {
      mana.tmpInt = 1;
      mana.goTo("on");
    } else if (i < energy) {
      mana.tmpInt = 1;
      mana.goTo("off");
      // The new points light up one after another; a delay at or below zero fires on the next frame.
      _clock.delayCall(
          [this, i] {
            if (_energyBtnsArr[i]->tmpInt == 1)
              _energyBtnsArr[i]->goTo("on").playChildrenOnly();
          },
          std::max(0.0, 0.05 * (litBefore + i)));
    } else {
      mana.tmpInt = 0;
      mana.goTo("off");
    }
    mana.playChildrenOnly();
  }
  for (int i = 0; i < _engine->skillSlots; ++i) {
    const int cost = _engine->cost(i);
    zembra::Movie& plate = *_costBtnsArr[i];
    plate.setVisible(true);
    static_cast<engine::TextField&>(*plate.childByName("txt")).setText(std::to_string(cost));
    plate.goTo(cost <= energy ? "on" : "off").stop();
    _btnsArr[i]->setVisible(true);
    _btnsArr[i]->setFilters(cost <= energy
                                ? std::vector<engine::Filter>{}
                                : std::vector<engine::Filter>{engine::ColorMatrixFilter().adjustSaturation(-1)});
  }
  showRefreshCost(_engine->refreshCost, false);
  _ui_skillsBg->setVisible(true);
  _ui_refresh_btn->setVisible(true);
  _shop_btn->setVisible(!_ticket.pvp);
}

void BattleScene::switchOffEnergyButtons(int fromIndex, double delay) {
  later(delay, [this, fromIndex] {
    for (int i = std::max(0, fromIndex); i < 10; ++i) {
      _energyBtnsArr[i]->tmpInt = 0;
      _energyBtnsArr[i]->goTo("off").playChildrenOnly();
    }
  });
}

void BattleScene::selectEnergyBtns(bool select, int cost) {
  if (!_engine)
    return;
  const int energy = std::min(_engine->energy, 10);
  for (int i = 0; i < 10; ++i) {
    zembra::Movie& mana = *_energyBtnsArr[i];
    if (mana.tmpInt != 1)
      continue;
    mana.goTo(select && i >= energy - cost && i < energy ? "selected" : "on").playChildrenOnly();
  }
}

void BattleScene::setSkillIcon(int slot, const std::string& icon) {
  auto* inner = dynamic_cast<zembra::Movie*>(_btnsArr[slot]->getChildByName("icon"));
  if (!inner)
    return;
  try {
    inner->goTo(icon).stop();
  } catch (const std::exception& e) {
    engine::trace(std::string("skill icon: ") + e.what());
  }
}

void BattleScene::showRefreshCost(int cost, bool free) {
  zembra::Movie& plate = *_costBtnsArr[6];
  plate.setVisible(true);
  static_cast<engine::TextField&>(*plate.childByName("txt")).setText(std::to_string(cost));
  const bool affordable = cost <= _engine->energy;
  plate.goTo(affordable ? "on" : "off").stop();
  if (free)
    _ui_refresh_btn->setFilters({engine::GlowFilter{kFreeGlow, 1, kFreeGlowBlur, 1}});
  else
    _ui_refresh_btn->setFilters(affordable
                                    ? std::vector<engine::Filter>{}
                                    : std::vector<engine::Filter>{engine::ColorMatrixFilter().adjustSaturation(-1)});
}

void BattleScene::hideAllUi(double delay) {
  later(delay, [this] {
    for (const auto& mana : _energyBtnsArr)
      mana->setVisible(false);
    for (const auto& plate : _costBtnsArr)
      plate->setVisible(false);
    for (const auto& button : _btnsArr)
      button->setVisible(false);
    _ui_skillsBg->setVisible(false);
    _ui_refresh_btn->setVisible(false);
    _shop_btn->setVisible(false);
  });
}

// ---- The fight's end -------------------------------------------------------------------------------------

void BattleScene::showDeath(Side loser) {
  zembra::Movie& movie = movieOf(loser);
  for (zembra::Movie* part : {&movie, headLook(movie)}) {
    if (!part)
      continue;
    try {
      part->goTo("die").playTo("die_stop");
    } catch (const std::exception& e) {
      engine::trace(std::string("creature label: ") + e.what());
    }
  }
  _clock.delayCall([this, loser] { movieOf(loser).playChildrenOnly(); }, 0.5);
}

void BattleScene::showRewardButton(const std::string& what) {
  _ui->setVisible(false);
  _ui_light->setVisible(false);
  _reardVideo_sp = std::make_shared<engine::Sprite>();
  _reardVideo_sp->setName("reardVideo_sp");
  auto button = uiMovie("getreward_btn", "getreward_btn", 0, 0);
  button->stop();
  addButton(*button, nullptr, [this](bool completed) {
    if (completed)
      _engine->onShowVideoRewardButtonTriggered();
  });
  _reardVideo_sp->addChild(button);
  const bool revive = what == "revive";
  auto caption = CustomCaption::create(
      -110, -40, 220, 60, revive ? "WATCH VIDEO\nto revive!" : "WATCH VIDEO\nto open more!", "whiteblue", 0, 22);
  caption->setTouchable(false);
  _reardVideo_sp->addChild(caption);
  if (revive) {
    for (const double x : {-170.0, 170.0}) {
      auto glow = uiMovie("efx_15_heal_cool_mov", "heal_glow", x, 0);
      glow->setScale(0.74);
      glow->setTouchable(false);
      _reardVideo_sp->addChild(glow);
    }
    _countdown = field(100, 100, "A_Machine", 50, 0xFFFFFF, "countdown");
    _countdown->setAutoScale(true);
    _countdown->setPosition(-50, 10);
    _reardVideo_sp->addChild(_countdown);
  }
  _reardVideo_sp->setPosition(400, revive ? kReviveY : kOpenMoreY);
  _reardVideo_sp->setScale(1.2);
  engine::TweenProps settle;
  settle.scaleX = 1;
  settle.scaleY = 1;
  settle.transition = tr::easeOutBack;
  tweenTo(_reardVideo_sp, 1, settle);
  addChild(_reardVideo_sp);
}

void BattleScene::showCountdown(int num, double delay) {
  later(delay, [this, num] {
    if (!_countdown)
      return;
    _countdown->setText("0" + std::to_string(num));
    _countdown->setVisible(num != 0);
  });
}

void BattleScene::hideRewardButton() {
  if (_reardVideo_sp)
    _reardVideo_sp->setVisible(false);
}

void BattleScene::showRevive() {
  _playerLifeTxt->setText(std::to_string(_engine->playerLife));
  growBar(Side::player, _engine->playerLife * kBarWidth / _engine->fighter(Side::player).life);
  takeStance(Side::player);
  if (zembra::Movie* head = headLook(*_player_movie)) {
    try {
      head->goTo("stay");
      head->loopBetweenFrames("stay", "stay_stop");
    } catch (const std::exception& e) {
      engine::trace(std::string("creature label: ") + e.what());
    }
  }
  _ui->setVisible(true);
  _ui_light->setVisible(true);
  addEffect({{"efx_25_buff_heal_light", "enemy"}}, Side::player, 0);
}

void BattleScene::loadAndShowWinLoseScreen(bool win) {
  hideRewardButton();
  _ui->setVisible(false);
  _ui_light->setVisible(false);
  _winlose = uiMovie("winlose_mc", "winlose", 400, 300);
  _winlose->stop();
  for (const char* name : {"tolab_mc", "tomap_mc", "getreward_mc"})
    if (auto* button = dynamic_cast<zembra::Movie*>(_winlose->getChildByName(name))) {
      button->stop();
      button->setVisible(false);
    }
  if (auto* title = dynamic_cast<zembra::Movie*>(_winlose->getChildByName("winlosetext_mc"))) {
    title->goTo(win ? "win" : "lose").playChildrenOnly();
    if (auto* glow = dynamic_cast<zembra::Movie*>(title->getChildByName(win ? "win_glow" : "lose_glow")))
      glow->playOnce();
  }
  zembra::Movie& winner = movieOf(win ? Side::player : Side::enemy);
  try {
    winner.goTo("win");
    winner.loopBetweenFrames("win", "win_stop");
  } catch (const std::exception& e) {
    engine::trace(std::string("creature label: ") + e.what());
  }
  auto dim = std::make_shared<engine::Sprite>();
  dim->setName("winlose_dim");
  const double mX = Main::margin();
  auto black = std::make_shared<engine::Quad>(800 + 2 * mX, 600, 0x000000);
  black->setX(-mX);
  black->setAlpha(0.5);
  dim->addChild(black);
  dim->setAlpha(0);
  engine::TweenProps fade;
  fade.alpha = 1;
  fade.transition = tr::easeIn;
  tweenTo(dim, 3, fade);
  addChild(dim);
  addChild(_winlose);
}

void BattleScene::bookFightResult(bool win) {
  _results->book(fightEndOf(*_engine, win));
}

void BattleScene::armLeaving(const char* button, const std::string& way, const char* caption, const char* colour) {
  auto* movie = dynamic_cast<zembra::Movie*>(_winlose->getChildByName(button));
  if (!movie)
    return;
  movie->setVisible(true);
  if (caption && Game::inst->gameVars.language != "eng") {
    auto label = CustomCaption::create(-85, -30, 170, 60, getText(caption), colour, 0, 22);
    label->setTouchable(false);
    movie->addChild(label);
  }
  addButton(*movie, nullptr, [this, way](bool completed) {
    if (!completed)
      return;
    playSound("click", false, 0);
    const Leaving leaving = _results->leaveBy(way);
    Game& game = *Game::inst;
    if (leaving.showLoading)
      game.showLoading(0);
    game.showInterstAdsAfterLoadingComplete = leaving.interstitial;
    // Closing disposes this scene, so not from inside its own button's dispatch.
    engine::MainLoop::current().post(_clock.guard([scene = leaving.scene] { Game::inst->closeScene(scene); }));
  });
}

void BattleScene::fillWinLoseScreen(bool) {
  const Booking& booking = _results->booking();
  _toLab = _winlose->getChildByName("tolab_mc");
  if (booking.toMap)
    armLeaving("tomap_mc", "tomap", "btn_backtomap", "orange");
  if (booking.toLab)
    armLeaving("tolab_mc", "tolab", booking.captions ? "btn_tolab" : nullptr, "pink");
  if (booking.getReward) {
    if (auto* get = dynamic_cast<zembra::Movie*>(_winlose->getChildByName("getreward_mc"))) {
      get->setVisible(true);
      addButton(*get, nullptr, [this](bool completed) {
        if (completed)
          onGetRewardButtonTriggered();
      });
    }
    // TO LAB waits at the bottom, still hidden, for the chests.
    armLeaving("tolab_mc", "tolab", "btn_tolab", "pink");
    if (_toLab) {
      _toLab->setVisible(false);
      _toLab->setY(500 - _winlose->y());
    }
  }
  showRewardRow(booking);
  if (booking.expBar)
    showExpBar(booking);
  // A fight without a match fails here harmlessly.
  try {
    gameExited();
  } catch (const std::exception&) {
  }
}

void BattleScene::showRewardRow(const Booking& booking) {
  _rewardRow = std::make_shared<engine::Sprite>();
  _rewardRow->setName("reward_sp");
  _rewardRow->setTouchable(false);
  double x = 0;
  // Each icon's left edge at x, whatever the art's registration point, and its figure 47 units right of that;
  // a figure wider than the room before the next icon shrinks to fit it.
  auto entry = [&](const std::string& icon, const std::string& figure, double room) {
    auto picture = _uiLibrary->createDisplayObject(icon);
    _rewardRow->addChild(picture);
    const engine::Rectangle art = picture->getBounds(_rewardRow.get());
    picture->setPosition(x - art.x, -art.y - art.height / 2);
    auto text = field(room - kFigureOffset - kFigureGap, 34, "A_Machine", 25, 0xFFFFFF, "txt", engine::HAlign::Left);
    text->setAutoScale(true);
    text->setPosition(x + kFigureOffset, -17);
    text->setText(figure);
    _rewardRow->addChild(text);
    x += room;
  };
  if (booking.showCoins)
    entry("main_menu_up_item11", std::to_string(booking.coins), kEntryStep + kCoinsGap);
  const char* gems[] = {"main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41", "main_menu_up_item51"};
  for (std::size_t k = 0; k < booking.gems.size(); ++k)
    if (booking.gems[k] != 0)
      entry(gems[k], "+" + std::to_string(booking.gems[k]), kEntryStep);
  _rewardRow->setPosition(400 - x / 2, 310);
  if (booking.key) {
    auto key = uiMovie("key_mc", "key_mc", 400 - _rewardRow->x(), 300 - _rewardRow->y());
    key->playChildrenOnly();
    _rewardRow->addChild(key);
  }
  addChild(_rewardRow);
}

void BattleScene::showExpBar(const Booking& booking) {
  _expSprite = std::make_shared<engine::Sprite>();
  _expSprite->setName("expSprite");
  _expSprite->setTouchable(false);
  auto barMovie = uiMovie("level_bar_mc", "level_bar_mc", 0, 0);
  barMovie->stop();
  _expSprite->addChild(barMovie);
  auto level = field(60, 34, "A_Machine", 25, 0xFFFFFF, "lvl_txt");
  level->setPosition(-64, -2);
  level->setText(std::to_string(booking.level));
  _expSprite->addChild(level);
  _expSprite->setPosition(240, 370);
  addChild(_expSprite);
  auto* bar = barMovie->getChildByName("bar");
  if (!bar)
    return;
  std::shared_ptr<engine::DisplayObject> barObject = barMovie->getChildAt(barMovie->getChildIndex(bar));
  bar->setScaleX(booking.barFrom);
  engine::TweenProps grow;
  grow.scaleX = booking.barTo;
  tweenTo(barObject, 0.5, grow);
  if (!booking.levelUp)
    return;
  later(0.55, [this, barObject, level, toWid = booking.secondPart, next = booking.level + 1] {
    // The level figure jumps, shows the new level and settles; the bar starts again from empty.
    level->setText(std::to_string(next));
    level->setScale(2);
    level->setPosition(-84, -22);
    engine::TweenProps settle;
    settle.scaleX = 1;
    settle.scaleY = 1;
    settle.x = -64;
    settle.y = -2;
    settle.transition = tr::easeOut;
    tweenTo(level, 1, settle);
    barObject->setScaleX(0);
    engine::TweenProps again;
    again.scaleX = toWid;
    tweenTo(barObject, 0.5, again);
  });
}

void BattleScene::onGetRewardButtonTriggered() {
  playSound("click", false, 0);
  for (const char* name : {"winlosetext_mc", "getreward_mc"})
    if (auto* hidden = _winlose->getChildByName(name))
      hidden->setVisible(false);
  if (_rewardRow)
    _rewardRow->setVisible(false);
  if (_expSprite)
    _expSprite->setVisible(false);
  _chests->deal();
  const bool tutorial = _ticket.tutorial;
  for (const Chest& chest : _chests->chests()) {
    auto movie = uiMovie("select_reward", "reward_mc" + std::to_string(chest.no), 400, tutorial ? 300 : 290);
    movie->stop();
    movie->playChildrenOnly();
    if (auto* bg = dynamic_cast<zembra::Movie*>(movie->getChildByName("bg"))) {
      bg->stop();
      bg->playChildrenOnly();
    }
    if (auto* button = dynamic_cast<zembra::Movie*>(movie->getChildByName("btn"))) {
      button->stop();
      addButton(*button, nullptr, [this, no = chest.no](bool completed) {
        if (completed)
          onSlectRewardButtonTriggered(no);
      });
    }
    const double tilt = (chest.no - 1) * 0.15;
    movie->setScale(0.5);
    movie->setAlpha(0);
    movie->setRotation(tilt);
    if (chest.no == 1)
      movie->setY(310);
    engine::TweenProps spread;
    spread.x = 400 + (chest.no - 1) * 230.0;
    spread.y = 290;
    spread.scaleX = 1;
    spread.scaleY = 1;
    spread.alpha = 1;
    spread.rotation = 0;
    spread.delay = 0.1 * chest.no;
    spread.transition = tr::easeOutBack;
    tweenTo(movie, 0.5, spread);
    playSound("swoosh", false, 0.1 * chest.no);
    addChild(movie);
    _chestMovies.push_back(movie);
  }
}

void BattleScene::onSlectRewardButtonTriggered(int no) {
  const std::optional<ChestOpening> opening = _chests->open(no, checkIfRewardedVideoReady());
  if (!opening)
    return;
  playSound("click", false, 0);
  for (double at : {0.2, 0.5, 0.8})
    playSound("open", false, at);
  playSound("openFinal", false, 0.45);
  std::size_t index = 0;
  while (index < _chests->chests().size() && _chests->chests()[index].no != no)
    ++index;
  std::shared_ptr<zembra::Movie> chest = _chestMovies[index];
  // Once through, so the lid stays open. Its frames would show its button again, and it opens only once.
  if (auto* button = chest->getChildByName("btn"))
    chest->removeChild(button);
  chest->playTo(chest->numFrames() - 1);
  if (auto* bg = dynamic_cast<zembra::Movie*>(chest->getChildByName("bg"))) {
    bg->goTo("ani");
    bg->playTo("ani_stop");
    later(1.2, [chest] {
      if (auto* settled = dynamic_cast<zembra::Movie*>(chest->getChildByName("bg")))
        settled->playChildrenOnly();
    });
  }
  for (const auto& each : _chestMovies)
    if (auto* button = each->getChildByName("btn"))
      button->setVisible(false);
  if (opening->offerOpenMore) {
    if (_toLab)
      _toLab->setX(_toLab->x() + kLabAside);
    later(0.7, [this] {
      _openMorePending = true;
      showRewardButton("openMore");
      playSound("lose", true, 0);
    });
  }
  later(opening->labAfter, [this] { showLabBtn(); });
  // Granted and saved already; the reveal waits for the lid.
  later(1, [this, chest, grant = _chests->chests()[index].grant] { showGrant(*chest, grant); });
}

void BattleScene::showGrant(zembra::Movie& chest, const ChestGrant& grant) {
  double y = 0;
  if (grant.gene) {
    auto icon = _playerMovieCreator->createMovie("genes_icon");
    if (auto* picture = dynamic_cast<zembra::Movie*>(icon->getChildByName("icon"))) {
      try {
        picture->goTo(grant.gene->iconFrame).stop();
      } catch (const std::exception& e) {
        engine::trace(std::string("gene icon: ") + e.what());
      }
    }
    icon->goTo("mutated").stop();
    icon->playChildrenOnly();
    for (const char* hidden : {"lock", "new", "star", "nomoney"})
      if (auto* child = icon->getChildByName(hidden))
        child->setVisible(false);
    icon->setName("gene");
    onShowInfoTriggered(chest, *icon, grant.gene->name, grant.gene->desc, 0);
    chest.addChild(icon);
    y += 50;
  }
  if (grant.item) {
    auto icon = Game::inst->_ui->_movieCreator->createMovie("itemIcons");
    const std::string& frame = grant.item->frame;
    icon->goTo(frame.size() == 1 ? zembra::MoviePosition(frame[0] - '0') : zembra::MoviePosition(frame)).stop();
    if (auto* bg = dynamic_cast<zembra::Movie*>(icon->getChildByName("bg")))
      bg->goTo(0).stop();
    auto plate = Game::inst->_ui->_movieCreator->createMovie("howMany");
    plate->setName("num");
    plate->setPosition(30, -30);
    auto count = field(44, 30, "A_Machine", 25, 0xFFFFFF, "txt");
    count->setPosition(-22, -15);
    count->setText("+" + std::to_string(grant.item->count));
    plate->addChild(count);
    icon->addChild(plate);
    icon->setName("item");
    icon->setX(grant.money ? 40 : 0);
    onShowInfoTriggered(chest, *icon, grant.item->key, grant.item->key + "_desc",
                        icon->getBounds(icon.get()).width / 2);
    chest.addChild(icon);
  }
  if (grant.money) {
    auto coins = std::make_shared<engine::Sprite>();
    coins->setTouchable(false);
    coins->addChild(Game::inst->_ui->_movieCreator->library()->createDisplayObject("main_menu_up_item11"));
    auto text = field(90, 34, "A_Machine", 25, 0xFFFFFF, "txt", engine::HAlign::Left);
    text->setPosition(24, -17);
    text->setText("+" + std::to_string(grant.coins));
    coins->addChild(text);
    coins->setPosition(grant.item ? -70 : -40, y);
    chest.addChild(coins);
  }
}

void BattleScene::onShowInfoTriggered(const engine::DisplayObject& chest, engine::DisplayObject& icon,
                                      const std::string& name, const std::string& desc, double xOffset) {
  icon.addEventListener(engine::Event::TOUCH, [this, &chest, &icon, name, desc, xOffset](engine::Event& event) {
    auto& touches = static_cast<engine::TouchEvent&>(event);
    if (touches.getTouch(icon, engine::TouchPhase::Began)) {
      _tipX = chest.x() + icon.x() + xOffset;
      _tipY = chest.y() + icon.y();
      _tipArrow = "bottom";
      showTip(true, getText(name), getText(desc), false);
    } else if (touches.getTouch(icon, engine::TouchPhase::Ended)) {
      showTip(false, "", "", false);
    }
  });
}

void BattleScene::showLabBtn() {
  if (!_toLab)
    return;
  // Above the chests, which lie over the results panel.
  if (_toLab->parent() == _winlose.get()) {
    std::shared_ptr<engine::DisplayObject> button = _winlose->removeChild(_toLab);
    button->setPosition(_toLab->x() + _winlose->x(), _toLab->y() + _winlose->y());
    addChild(button);
  } else {
    setChildIndex(_toLab, numChildren() - 1);
  }
  _toLab->setVisible(true);
}

// ---- Services --------------------------------------------------------------------------------------------

void BattleScene::playSound(const std::string& what, bool stopBgSound, double delay) {
  later(delay, [what, stopBgSound] {
    if (!Game::soundManager)
      return;
    if (stopBgSound)
      Game::soundManager->stopBgSound();
    Game::soundManager->playSound(what);
  });
}

void BattleScene::addBurstParticle(const std::string& id, double x, double y, double delay) {
  later(delay, [this, id, x, y] {
    if (Game::inst->particleManager)
      Game::inst->particleManager->addBurstParticle(*this, id, x, y);
  });
}

std::string BattleScene::getText(const std::string& key) const {
  return Game::inst->_txt->text(key);
}

void BattleScene::showLoading(double ratio) {
  Game::inst->showLoading(ratio);
}

void BattleScene::goGC() {
  Game::inst->goGC();
}

void BattleScene::setCooldowns(int num, bool resetAll) {
  if (Game::inst->_ui)
    Game::inst->_ui->setCooldowns(num, resetAll);
}

void BattleScene::showTip(bool show, const std::string& title, const std::string& text, bool unSelectEnergyBtns) {
  Ui* ui = Game::inst->_ui.get();
  if (show) {
    if (ui)
      ui->showTip(true, title, text, _tipX, _tipY, unSelectEnergyBtns, _tipArrow);
    return;
  }
  if (ui)
    ui->showTip(false, "", "", 0, 0, unSelectEnergyBtns);
  // Hiding clears the mana preview also when no tooltip was shown, so a press dragged away leaves none lit.
  if (unSelectEnergyBtns)
    selectEnergyBtns(false, 0);
}

void BattleScene::showTutorialTip(bool show, const std::string& textKey, const std::string& pointAt,
                                  const std::string& arrowPosition) {
  Ui* ui = Game::inst->_ui.get();
  if (!ui)
    return;
  if (!show) {
    ui->showTutorialTip(false);
    return;
  }
  const engine::DisplayObject* control = controlNamed(pointAt);
  if (!control)
    return;
  // The arrow's point touches the control's top centre; the tip stands beside it on the arrow's other side.
  const engine::Rectangle box = control->getBounds(Game::inst);
  const double pointX = box.x + box.width / 2 - Main::margin();
  const double x = arrowPosition.find("left") != std::string::npos ? pointX + kTipArrowX : pointX - kTipArrowX;
  ui->showTutorialTip(true, getText("tut_text"), getText(textKey), x, box.y - kTipArrowY, arrowPosition);
}

const engine::DisplayObject* BattleScene::controlNamed(const std::string& name) const {
  if (name == "refresh")
    return _ui_refresh_btn.get();
  if (name == "shop")
    return _shop_btn.get();
  if (name.rfind("skill", 0) == 0) {
    const int slot = name.back() - '0';
    if (slot >= 0 && slot < static_cast<int>(_btnsArr.size()))
      return _btnsArr[slot].get();
  }
  return nullptr;
}

void BattleScene::showShop(const std::string& category, const std::string& item, const std::string& tutorial) {
  if (Game::inst->_ui)
    Game::inst->_ui->showShop(category, true, item.empty() ? "no" : item, tutorial.empty() ? "no" : tutorial);
}

int BattleScene::money() const {
  return Game::inst->gameVars.money;
}

int BattleScene::itemCost(const std::string& item) const {
  if (!Game::inst->_ui)
    return 0;
  // The upgrades' prices follow their levels.
  const auto& items = Game::inst->_ui->items();
  const auto found = items.find(item);
  return found == items.end() ? 0 : static_cast<int>(found->second.cost);
}

int BattleScene::itemCount(const std::string& item) const {
  if (!Game::inst->_ui)
    return 0;
  const auto& items = Game::inst->_ui->_items;
  const auto found = items.find(item);
  return found == items.end() ? 0 : found->second.num;
}

int BattleScene::stimpackDuration() const {
  if (!Game::inst->_ui)
    return 0;
  const auto& items = Game::inst->_ui->_items;
  const auto found = items.find("stimpack");
  return found == items.end() ? 0 : found->second.duration;
}

void BattleScene::setStimpackDuration(int duration) {
  if (Game::inst->_ui)
    Game::inst->_ui->_items["stimpack"].duration = duration;
}

bool BattleScene::tutorialFlag(const std::string& name) const {
  const TutorialFlags& flags = Game::inst->gameVars.tutorial;
  return name == "firstShop" ? flags.firstShop : name == "slot" ? flags.slot : false;
}

int BattleScene::tutorialCount(const std::string& name) const {
  const TutorialFlags& flags = Game::inst->gameVars.tutorial;
  return name == "lowHealth" ? flags.lowHealth : name == "refresh" ? flags.refresh : 0;
}

void BattleScene::setTutorialCount(const std::string& name, int value) {
  TutorialFlags& flags = Game::inst->gameVars.tutorial;
  if (name == "lowHealth")
    flags.lowHealth = value;
  else if (name == "refresh")
    flags.refresh = value;
}

void BattleScene::doAds(const std::string& what, const std::string& continuation) {
  Game::inst->doAds(what, continuation.empty() ? "nothing" : continuation);
}

bool BattleScene::checkIfRewardedVideoReady() {
  return Game::inst->checkIfRewardedVideoReady();
}

void BattleScene::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
  Game::inst->trackEvent(category, action, label);
}

} // namespace scenes
