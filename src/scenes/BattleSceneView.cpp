/*
 * Draws the fight and turns touches on its controls into calls to the engine. createCreatures has
 * to come before setupUI, which builds the skill buttons from the player's library, and the engine
 * must be attached before a control is pressed or a bar is updated. The engine drives the rest
 * through numbered prefight steps and methods for hits, buffs, mana and the end screens. Tweens
 * and delays run on the scene's clock. At disposal the parts are removed first and the libraries
 * freed after them.
 */
#include "scenes/BattleSceneView.h"

#include "battle/BattleEngine.h"
#include "battle/BattleHost.h"
#include "battle/StatsTip.h"
#include "engine/anim/ClockScope.h"
#include "engine/anim/Transitions.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/display/Geometry.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/FightTicket.h"
#include "model/creatures/PlayableCreature.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Library.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace scenes {

namespace {

namespace tr = engine::transitions;

// The enemy's resting place moves right by the first offset whose substring its name key holds.
struct StandOffset {
  // Matched as a substring, so a short name also catches longer keys that contain it: "samerica1"
  // would match a key holding "samerica12". Such a longer name would need a row above the shorter
  // one.
  const char* name;
  // Added to the enemy's usual x of 600, so a key with "asia3" rests at 630.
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

// The icon of a running buff or debuff by its kind.
struct BuffIcon {
  // Both kind fields have to match. A pair that is not listed still gets its plate and number,
  // just without an icon.
  const char* bufftype;
  const char* type;
  // The name of an image in the interface library.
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
  // Compared whole with the effect's name. An id listed in two rows would play the sounds of both,
  // because addEffect goes through the entire table.
  std::vector<const char*> ids;
  const char* sound;
  // Null when the effect has a single sound.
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
  // colourNamed falls back to white for a name missing from this table.
  const char* name;
  std::uint32_t colour;
};

const NamedColour namedColours[] = {
    {"blue",  0x33CCFF},
    {"green", 0x33FF00},
    {"red",   0xFF0000},
    {"white", 0xFFFFFF},
};

// Preset places of floating texts; the top one clears the VS badge and the life bars.
struct TextPlace {
  // A name that is not listed here leaves the text at its scattered place over the creature.
  const char* name;
  double x;
  double y;
};

const TextPlace textPlaces[] = {
    {"playerBottom", 150, 440},
    {"enemyBottom",  650, 440},
    {"centerTop",    400, 150},
    {"centerBottom", 400, 440},
};
// clang-format on

constexpr double kBarWidth = 320;
constexpr double kBarY = 44;
// The rows of the player's controls from top to bottom are the mana points at 440, the skill
// buttons at 500 and their cost plates at 556.
constexpr double kSkillY = 500;
constexpr double kCostY = 556;
constexpr double kManaY = 440;
// This gives 92, just below the life numbers, which start at 60 and are 24 high.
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
// The swell ends at 0.2 s, the pause at 0.7 s and the shrinking at 1.3 s.
constexpr double kSwellTime = 0.2;
constexpr double kSwellPause = 0.5;
constexpr double kShrinkTime = 0.6;
// The tutorial tip's arrow reaches this far from the tip's centre, sideways and down.

double skillX(int slot) {
  // Slot 0 stands at 130 and slot 5 at 595, both less the side margin. The refresh button has a
  // place of its own at 690.
  return 130 + 93 * slot - Main::margin();
}

double buffX(Side side, int index) {
  // Icons run inwards from each edge: 40, 80, 120 for the player and 760, 720, 680 for the enemy.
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
  // The box is taken through the object's own matrix, so a scale has to be set before this call to
  // be counted. A picture at 0, 0 whose box is 60 by 40 moves to -30, -20.
  const engine::Rectangle placed = engine::transformedBounds(object.transformationMatrix(), object.getBounds(&object));
  object.setPosition(object.x() - (placed.x + placed.width / 2), object.y() - (placed.y + placed.height / 2));
}

void removeMc(const std::shared_ptr<engine::DisplayObject>& obj) {
  // Null is allowed because a part may not have been built yet. The caller's pointer stays set, so
  // a member that must read as absent afterwards needs its own reset.
  if (obj)
    obj->removeFromParent(true);
}

// Plays `label` to its stop, then idles; a movie without the labels is left as it is.
void playThenStay(zembra::Movie& movie, const std::string& label) {
  // Animations are marked by label pairs, such as "damage" and "damage_stop". A missing label
  // throws, and catching it here lets the fight go on with the movie as it was.
  try {
    movie.playThenLoop(label, label + "_stop", "stay", "stay_stop");
  } catch (const std::exception& e) {
    engine::trace(std::string("creature label: ") + e.what());
  }
}

} // namespace

BattleSceneView::BattleSceneView(engine::Sprite& scene, engine::ClockScope& clock, BattleHost& host,
                                 engine::Random& cosmetic, const FightTicket& ticket)
    : _scene(scene), _clock(clock), _host(host), _cosmetic(cosmetic), _ticket(ticket) {}

BattleSceneView::~BattleSceneView() = default;

void BattleSceneView::dress(zembra::Movie& movie, const std::vector<LookPart>& look) {
  // Parts the creature's art does not have are skipped. The frame has to be set before headLook is
  // asked, because the head's current frame tells which nested look is in use.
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

void BattleSceneView::createCreatures(PlayableCreature& player, Creature& enemy, const std::vector<LookPart>& look,
                                      const std::vector<LookPart>& enemyLook) {
  // Both creature libraries must be loaded by now. The player's creator is kept because setupUI
  // also makes the skill buttons with it.
  _playerMovieCreator = std::make_unique<MovieCreator>(player._library, &_clock.juggler());
  _enemyMovieCreator = std::make_unique<MovieCreator>(enemy._library, &_clock.juggler());
  _player_movie = _playerMovieCreator->createMovie("char_mc");
  _player_movie->setName("player_mc");
  _player_movie->setPosition(200, 400);
  _player_movie->setScale(0.9);
  _scene.addChild(_player_movie);
  _enemy_movie = _enemyMovieCreator->createMovie("char_mc");
  _enemy_movie->setName("enemy_mc");
  _enemy_movie->setPosition(600, 400);
  // The negative scale mirrors the enemy so that it faces the player. Later code that rescales the
  // enemy has to keep the sign.
  _enemy_movie->setScaleX(-0.9);
  _enemy_movie->setScaleY(0.9);
  _scene.addChild(_enemy_movie);

  dress(*_player_movie, look);
  dress(*_enemy_movie, enemyLook);
}

// ---- The interface ---------------------------------------------------------------------------------------

std::shared_ptr<zembra::Movie> BattleSceneView::uiMovie(const std::string& symbol, const std::string& name, double x,
                                                        double y) {
  // The movie is not added to any parent; the caller decides where it goes and so what it is drawn
  // over.
  auto movie = _uiMovieCreator->createMovie(symbol);
  movie->setName(name);
  movie->setPosition(x, y);
  return movie;
}

std::shared_ptr<engine::TextField> BattleSceneView::field(double width, double height, const std::string& font,
                                                          double size, std::uint32_t color, const std::string& name,
                                                          engine::HAlign align) {
  return panelkit::label(
      {.width = width, .height = height, .font = font, .size = size, .color = color, .align = align, .name = name});
}

void BattleSceneView::addButton(zembra::Movie& button, std::function<void()> onPress,
                                std::function<void(bool)> onRelease) {
  // The listener belongs to the button, so it refers to it by plain reference; a shared pointer
  // here would make the button own itself and stay alive.
  button.addEventListener(engine::Event::TOUCH, [&button, onPress = std::move(onPress),
                                                 onRelease = std::move(onRelease)](engine::Event& event) {
    const auto* touches = dynamic_cast<engine::TouchEvent*>(&event);
    const auto touch = touches ? touches->getTouch(button) : std::nullopt;
    const bool began = touch && touch->phase == engine::TouchPhase::Began;
    const bool ended = touch && touch->phase == engine::TouchPhase::Ended;
    // Called for every touch event the button gets, not just for the end of a touch, because it
    // also switches the tap look through the callback.
    const bool completed = pressCompleted(event, button, [&button](bool tap) {
      try {
        showButtonFrame(button, tap);
      } catch (const std::exception&) {
        // Art without a tap look keeps its frame.
      }
    });
    if (began && onPress)
      onPress();
    // A release is reported even when the press was not completed, with false, so that the
    // receiver can take back what it showed when the press began.
    if (ended && onRelease)
      onRelease(completed);
  });
}

void BattleSceneView::setupUI(std::shared_ptr<zembra::Library> library, const std::string& playerName,
                              const std::string& enemyKey, int playerLife, int enemyLife) {
  _uiLibrary = std::move(library);
  _uiMovieCreator = std::make_unique<MovieCreator>(_uiLibrary, &_clock.juggler());
  // Kept for the sixth prefight step, which looks up the enemy's resting offset by it.
  _enemyKey = enemyKey;
  Game& game = *Game::inst;
  const double mX = Main::margin();

  _ui = std::make_shared<engine::Sprite>();
  _ui->setName("ui");
  _ui_light = std::make_shared<engine::Sprite>();
  _ui_light->setName("light");
  auto light = _uiLibrary->createImage("light_sp");
  centreOnOrigin(*light);
  _ui_light->addChild(light);
  // The image was centred on the sprite's origin, so this scaling spreads the light evenly around
  // its position.
  _ui_light->setScaleX(2.4);
  _ui_light->setScaleY(2);
  _ui_light->setPosition(190, 400);
  _ui_light->setAlpha(0);
  _ui_light->setTouchable(false);
  _scene.addChild(_ui_light);

  // The player's controls subtract the side margin from their x, while the names and life bars
  // further down do not. The panel and the controls on it start hidden until setupButtons shows
  // them.
  _ui_skillsBg = uiMovie("skillsBg_mc", "skillsBg", 70 - mX, 420);
  auto clock = field(200, 40, "A_Machine", 30, 0xFFFFFF, "txt");
  // Above the panel's top edge, clear of the mana row.
  clock->setPosition(230, -42);
  // showTurnClock finds this field by the name "txt", so the name must stay in step with it.
  _ui_skillsBg->addChild(clock);
  _ui_skillsBg->setVisible(false);
  _ui->addChild(_ui_skillsBg);

  _shop_btn = uiMovie("menu_shop_btn_1", "shop_btn", 50 - mX, 500);
  _shop_btn->goTo(0).stop();
  _shop_btn->setVisible(false);
  // The shop reacts to a completed release alone, so dragging off the button cancels it.
  addButton(*_shop_btn, nullptr, [this](bool completed) {
    if (completed)
      _engine->onShopButtonTriggered();
  });
  _ui->addChild(_shop_btn);

  for (int i = 0; i < 10; ++i) {
    auto mana = uiMovie("energy_mc", "energy" + std::to_string(i), 184 + 48 * i - mX, kManaY);
    mana->goTo("on");
    mana->playChildrenOnly();
    // Marks whether the point is available: 1 for yes, 0 for spent. The mana preview and the
    // delayed lighting in setupButtons both go by it.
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
        // Aimed before the engine hears of the press, so that a tip shown in answer appears at
        // this button.
        aimTip(*_ui_refresh_btn, 6, "bottom");
        _engine->pressRefresh();
      },
      [this](bool completed) { _engine->releaseRefresh(completed); });
  _ui->addChild(_ui_refresh_btn);

  for (int i = 0; i < 7; ++i) {
    // Plates 0 to 5 stand under the skill slots. Plate 6 belongs to the refresh button, and
    // showRefreshCost addresses it by that index.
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
  auto playerNameTf = field(300, 40, game.currentFontFamily, 25, 0xFFFFFF, "playerNameTf", engine::HAlign::Left);
  playerNameTf->setAutoScale(true);
  playerNameTf->setText(playerName);
  playerNameTf->setPosition(28, 0);
  _ui->addChild(playerNameTf);
  auto enemyNameTf = field(300, 40, game.currentFontFamily, 25, 0xFFFFFF, "enemyNameTf", engine::HAlign::Right);
  enemyNameTf->setAutoScale(true);
  // In PvP showOpponent replaces this text with the peer's name once the interface is built.
  enemyNameTf->setText(_host.getText(enemyKey));
  enemyNameTf->setPosition(472, 0);
  _ui->addChild(enemyNameTf);

  auto back1 = _uiLibrary->createImage("health_sprite_back");
  back1->setName("health_back1");
  back1->setPosition(20, kBarY - 6);
  _ui->addChild(back1);
  auto back2 = _uiLibrary->createImage("health_sprite_back");
  back2->setName("health_back2");
  back2->setPosition(780, kBarY - 6);
  // Mirrored about x 780, so the frame extends to the left from there as the player's extends to
  // the right from 20.
  back2->setScaleX(-1);
  _ui->addChild(back2);
  _ui_player_health_mc = uiMovie("health_mc", "player_health", 28, kBarY);
  _ui_enemy_health_mc = uiMovie("health_mc", "enemy_health", 772, kBarY);
  _ui_player_health_line_mc = uiMovie("health_line_white", "player_health_line", 27, kBarY - 2);
  _ui_enemy_health_line_mc = uiMovie("health_line_white", "enemy_health_line", 773, kBarY - 2);
  _ui_enemy_health_line_mc->setScaleX(-1);
  _ui_white_health_mc = uiMovie("health_mc", "white_health", 28, kBarY);
  // Full brightness turns a copy of the life fill white. It is not added to the interface here;
  // animateHpBar places it under the real fill when a life changes.
  _ui_white_health_mc->setFilters({engine::ColorMatrixFilter().adjustBrightness(1)});
  for (const auto& part : {_ui_player_health_mc, _ui_enemy_health_mc, _ui_player_health_line_mc,
                           _ui_enemy_health_line_mc, _ui_white_health_mc}) {
    part->stop();
    part->setTouchable(false);
  }
  // Both bars start empty. growBar fills them at the end of the prefight, and setupHpBar can set
  // them directly.
  setBar(Side::player, 0);
  setBar(Side::enemy, 0);
  _ui->addChild(_ui_player_health_mc);
  _ui->addChild(_ui_enemy_health_mc);
  _ui->addChild(_ui_player_health_line_mc);
  _ui->addChild(_ui_enemy_health_line_mc);

  _playerLifeTxt = field(100, 24, "A_Machine", 20, 0xFFFFFF, "playerLife_txt");
  _playerLifeTxt->setPosition(58, kBarY + 16);
  _playerLifeTxt->setText(std::to_string(playerLife));
  _enemyLifeTxt = field(100, 24, "A_Machine", 20, 0xFFFFFF, "enemyLife_txt");
  _enemyLifeTxt->setPosition(642, kBarY + 16);
  _enemyLifeTxt->setText(std::to_string(enemyLife));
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
  // The badge waits invisible at two and a half times its size, and the sixth prefight step brings
  // it in while shrinking it to 1.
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
  // Transparent areas over the name and life of either side take the touches that open the stats
  // tip. The player's starts at x 0, the enemy's at 450, and that x also tells the sides apart
  // below.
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

  // Adding a child again moves it to the top, which gives the order turn light, player, enemy,
  // interface.
  _scene.addChild(_player_movie);
  _scene.addChild(_enemy_movie);
  _scene.addChild(_ui);
}

void BattleSceneView::onPlayerEnemyInfoButtonTriggered(engine::TouchEvent& event, engine::DisplayObject& area,
                                                       Side side) {
  if (event.getTouch(area, engine::TouchPhase::Began)) {
    // Any earlier tip is closed first, together with its mana preview. The aim is then set before
    // the new tip is shown, because the host reads it at that moment.
    _host.showTip(false, "", "", true);
    // The mod applies to the player's side alone, so the enemy's tip is built as in an ordinary
    // fight.
    const bool modPlayer = side == Side::player && _ticket.challenge == "mod";
    const StatsTip tip = statsTip(_engine->fighter(side), _engine->buffs(side), modPlayer,
                                  [this](const std::string& key) { return _host.getText(key); });
    aimTip(area, 256, "top");
    _host.showTip(true, tip.title, tip.body, true);
  } else if (event.getTouch(area, engine::TouchPhase::Ended)) {
    _host.showTip(false, "", "", true);
  }
}

void BattleSceneView::aimTip(const engine::DisplayObject& object, double below, const std::string& arrowPosition) {
  // The tooltip takes a point of the design area; the scene's interface lies shifted by the side margin.
  const engine::Rectangle box = object.getBounds(Game::inst);
  // With a margin of 40, a box that starts at 40 and is 350 wide gives 40 + 175 - 40 = 175.
  _tip = {box.x + box.width / 2 - Main::margin(), box.y + below, arrowPosition};
}

void BattleSceneView::removeParts() {
  removeMc(_player_movie);
  removeMc(_enemy_movie);
  removeMc(_prefight);
  removeMc(_reardVideo_sp);
  removeMc(_winlose);
  removeMc(_ui);
  removeMc(_ui_light);
  // Clears the map of buff icons, which would otherwise keep the icons of the removed interface
  // alive.
  _buffBtns.clear();
}

void BattleSceneView::freeLibraries() {
  // Frees what the view itself holds. The creators go before the interface library is disposed;
  // the two creature libraries are disposed through their creatures by the scene.
  _playerMovieCreator.reset();
  _enemyMovieCreator.reset();
  _uiMovieCreator.reset();
  if (_uiLibrary) {
    _uiLibrary->dispose();
    _uiLibrary.reset();
  }
}

// ---- Drawing helpers -------------------------------------------------------------------------------------

void BattleSceneView::later(double delay, std::function<void()> fn) {
  // Zero or a negative delay runs the function before this call returns, so its effects are in
  // place for the caller's next line. The clock's own delayCall would leave it for a later frame.
  if (delay <= 0)
    fn();
  else
    _clock.delayCall(std::move(fn), delay);
}

void BattleSceneView::tweenTo(const std::shared_ptr<engine::DisplayObject>& target, double time,
                              engine::TweenProps props) {
  _clock.tween(target, time, props);
}

zembra::Movie& BattleSceneView::movieOf(Side side) const {
  return side == Side::player ? *_player_movie : *_enemy_movie;
}

zembra::Movie* BattleSceneView::headLook(zembra::Movie& creature) const {
  auto* head = dynamic_cast<zembra::Movie*>(creature.getChildByName("head"));
  // The head holds its looks as children in the order of its frames: on frame 2 the look is child
  // 2. A frame outside the children gives null, and callers have to expect that.
  if (!head || head->frame() < 0 || head->frame() >= head->numChildren())
    return nullptr;
  return dynamic_cast<zembra::Movie*>(head->getChildAt(head->frame()).get());
}

void BattleSceneView::silhouette(zembra::Movie& creature, bool on) {
  for (int i = 0; i < creature.numChildren(); ++i) {
    const auto& child = creature.getChildAt(i);
    if (!dynamic_cast<zembra::Movie*>(child.get()))
      continue;
    if (on) {
      // The filters from the creature's look are remembered per part, since blackening replaces
      // them. Calls must alternate: a second call with `on` would store the black filter as the
      // one to restore.
      _keptFilters[child.get()] = child->filters();
      child->setFilters({engine::ColorMatrixFilter().adjustBrightness(-1)});
    } else {
      const auto kept = _keptFilters.find(child.get());
      // A part without a stored entry simply loses its filters.
      child->setFilters(kept == _keptFilters.end() ? std::vector<engine::Filter>{} : kept->second);
    }
  }
  if (!on)
    creature.setFilters({});
}

// A fill `width` long: the player's grows right from x 28, the enemy's left from x 772; each line marks the
// fill's inner end.
void BattleSceneView::setBar(Side side, double width) {
  auto& fill = side == Side::player ? _ui_player_health_mc : _ui_enemy_health_mc;
  auto& line = side == Side::player ? _ui_player_health_line_mc : _ui_enemy_health_line_mc;
  // At width 160 the scale is 0.5; the player's line then stands at 187, and the enemy's fill
  // starts at 612 with its line at 613.
  fill->setScaleX(width / kBarWidth);
  fill->setX(side == Side::player ? 28 : 772 - width);
  line->setX(side == Side::player ? 27 + width : 773 - width);
}

void BattleSceneView::bringLifeToTop(Side side) {
  // Redrawn bars are put on top of the interface and would cover the life number and heart. The
  // touch areas come last so that nothing raised here lies over them.
  for (const char* name :
       {side == Side::player ? "playerLife_txt" : "enemyLife_txt",
        side == Side::player ? "player_heart_img" : "enemy_heart_img", "playerInfo_hit", "enemyInfo_hit"})
    if (auto* object = _ui->getChildByName(name))
      _ui->setChildIndex(object, _ui->numChildren() - 1);
}

// Over 2 s, linearly: the fill to `width` and its line with it.
void BattleSceneView::growBar(Side side, double width) {
  const bool player = side == Side::player;
  engine::TweenProps fill;
  fill.scaleX = width / kBarWidth;
  // The enemy's fill has its origin on the left, so growing towards the left means moving it while
  // it widens: at full width it ends at x 452 and its right edge stays at 772.
  if (!player)
    fill.x = 772 - width;
  tweenTo(player ? _ui_player_health_mc : _ui_enemy_health_mc, 2, fill);
  engine::TweenProps line;
  line.x = player ? 27 + width : 773 - width;
  tweenTo(player ? _ui_player_health_line_mc : _ui_enemy_health_line_mc, 2, line);
}

// The creature braces itself; a puff of smoke rises in front of it, on the side that faces the other.
void BattleSceneView::takeStance(Side side) {
  playThenStay(movieOf(side), "defense");
  // The smoke rises 60 in front of the resting place: 200 + 60 for the player, 600 - 60 plus the
  // offset for the enemy.
  _host.addBurstParticle("smoke", side == Side::player ? 260 : 540 + _enemyOffset, 380, 0.3);
}

double BattleSceneView::restX(Side side) const {
  return side == Side::player ? 200 : 600 + _enemyOffset;
}

// ---- The prefight ----------------------------------------------------------------------------------------

void BattleSceneView::playPrefight(int step) {
  // The steps run in the order 1, 15, 2, 25, 3, 4, 5, 6, where 15 and 25 reveal the creature that
  // 1 and 2 bring in as a silhouette. Step 1 creates the backdrop and the big names that the steps
  // up to 5 use, and 5 drops them. Step 6 needs none of these and puts the creatures into their
  // fighting places.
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
    // The creature starts 1.4 times too large and settles to full size within a second. `scaleX`
    // is -1 for the enemy, which keeps it mirrored throughout. Adding it last puts it over the
    // backdrop.
    movie->setPosition(400, 420);
    movie->setScaleX(1.4 * scaleX);
    movie->setScaleY(1.4);
    engine::TweenProps props;
    props.scaleX = scaleX;
    props.scaleY = 1;
    props.transition = tr::easeOut;
    tweenTo(movie, 1, props);
    silhouette(*movie, true);
    _scene.addChild(movie);
  };
  switch (step) {
  case 1: {
    _prefight = std::make_shared<engine::Sprite>();
    _prefight->setName("prefight");
    // Wider than the design area by the margin on both sides, so no strip of the arena shows
    // beside it.
    auto backdrop = std::make_shared<engine::Quad>(800 + 2 * mX, 600, 0x0A0C12);
    backdrop->setX(-mX);
    _prefight->addChild(backdrop);
    auto mc = uiMovie("prefight_mc", "mc", 400, 300);
    mc->goTo("step1").playTo("step1_stop");
    _prefight->addChild(mc);
    const std::string font = Game::inst->currentFontFamily;
    _playerNameBig = field(400, 200, font, 45, 0x202020, "playername_txt");
    // Copied from the interface fields, so a PvP peer's name set by showOpponent appears here too.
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
    _scene.addChild(_prefight);
    // Hidden until step 2, when it makes its own entrance.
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
    // The head has its own timeline, so the body's label does not move it and it is played
    // separately.
    if (zembra::Movie* head = headLook(*_enemy_movie))
      playThenStay(*head, "attack_teeth");
    break;
  case 3: {
    // The names return for the joint scene in light letters with a dark shadow, the reverse of
    // step 1.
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
    // The way out begins at 1.3 s, exactly when the way in ends (0.3 s delay plus 1 s). Both
    // tweens drive the same x and alpha, so they must not overlap.
    slide(_playerNameBig, 0.6, -400, 0, tr::easeInBack, 1.3);
    slide(_enemyNameBig, 0.6, 800, 0, tr::easeInBack, 1.3);
    for (const Side side : {Side::player, Side::enemy}) {
      auto& movie = side == Side::player ? _player_movie : _enemy_movie;
      movie->setVisible(true);
      movie->setAlpha(0);
      // Both start outside the 800 wide design area and slide to their places from their own side.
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
    // removeMc leaves the pointers set, so they are reset here. removeParts then finds no prefight
    // to remove a second time.
    _prefight.reset();
    _playerNameBig.reset();
    _enemyNameBig.reset();
    break;
  case 6: {
    for (const StandOffset& row : standOffsets)
      if (_enemyKey.find(row.name) != std::string::npos) {
        _enemyOffset = row.offset;
        break;
      }
    for (const Side side : {Side::player, Side::enemy}) {
      zembra::Movie& movie = movieOf(side);
      const std::shared_ptr<zembra::Movie>& shared = side == Side::player ? _player_movie : _enemy_movie;
      // Both creatures come in from the outside: the player from 50 to 200, an enemy without
      // offset from 750 to 600.
      const double toward = side == Side::player ? -150 : 150;
      movie.setScaleX(side == Side::player ? 0.9 : -0.9);
      movie.setScaleY(0.9);
      movie.setAlpha(0);
      movie.setPosition(restX(side) + toward, 400);
      movie.setVisible(true);
      // The enemy follows 0.4 s after the player, and its stance waits for the same 0.4 s, so the
      // guard and the smoke go with the slide.
      slide(shared, 0.5, restX(side), 1, tr::easeOut, side == Side::player ? 0 : 0.4);
      later(side == Side::player ? 0 : 0.4, [this, side] { takeStance(side); });
    }
    _scene.addChild(_player_movie);
    _scene.addChild(_enemy_movie);
    // The player may enter with less than full life, so the bar grows to the actual share: 50 of
    // 200 gives 80 of the 320 units. The enemy's bar grows to its full length.
    growBar(Side::player, _engine->playerLife * kBarWidth / _engine->fighter(Side::player).life);
    growBar(Side::enemy, kBarWidth);
    engine::TweenProps badge;
    badge.scaleX = 1;
    badge.scaleY = 1;
    badge.alpha = 1;
    badge.transition = tr::easeOutBack;
    tweenTo(_vs, 1, badge);
    // The creatures were raised above the interface just now. It comes back on top after 2.5 s,
    // when the bars have finished their 2 s of growth.
    later(2.5, [this] { _scene.addChild(_ui); });
    break;
  }
  default:
    break;
  }
}

// ---- Effects, hits and lives -----------------------------------------------------------------------------

void BattleSceneView::addEffect(const std::vector<AnimationEffect>& effList, Side targetCreature, double delay) {
  later(delay, [this, effList, targetCreature] {
    for (const AnimationEffect& entry : effList) {
      // The sound is started before the movie is created, so it plays even if the interface
      // library has no movie of that name.
      for (const EffectSound& row : effectSounds)
        if (std::find(row.ids.begin(), row.ids.end(), entry.eff) != row.ids.end()) {
          _host.playSound(row.sound, false, 0);
          if (row.second)
            _host.playSound(row.second, false, 0.2);
        }
      std::shared_ptr<zembra::Movie> movie;
      try {
        movie = _uiMovieCreator->createMovie(entry.eff);
      } catch (const std::exception& e) {
        engine::trace(std::string("effect: ") + e.what());
        // One missing effect is traced and the others in the list still play.
        continue;
      }
      // "self" means the side that acts, which is the opposite of the target. With the enemy as
      // target, a "self" effect appears on the player.
      const Side side = entry.target == "self" ? opposite(targetCreature) : targetCreature;
      if (side == Side::player)
        movie->setScaleX(-1);
      const zembra::Movie& creature = movieOf(side);
      movie->setPosition(creature.x(), creature.y());
      movie->setTouchable(false);
      _effectsSprite->addChild(movie);
      // The movie is removed after one run at 30 frames a second: 45 frames last 1.5 s. The lambda
      // shares ownership, so the movie still exists when the call comes.
      _clock.delayCall([movie] { movie->removeFromParent(true); }, movie->numFrames() / 30.0);
    }
  });
}

void BattleSceneView::playDamageAnim(Side targetCreature, double delay) {
  later(delay, [this, targetCreature] { playThenStay(movieOf(targetCreature), "damage"); });
}

void BattleSceneView::playAnimation(Side creature, const std::string& label, bool head, bool pulse) {
  zembra::Movie& movie = movieOf(creature);
  // Without a pulse the body plays the label. With one the body keeps its current animation, and
  // just the head plays the label if asked to.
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
  // A swell still running from an earlier bite is dropped and the scale put back to rest, so quick
  // bites do not add up or leave the creature at an odd size.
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
  // Counted from now and not from the end of the swell: 0.2 + 0.5 = 0.7 s.
  shrink.delay = kSwellTime + kSwellPause;
  shrink.transition = tr::easeOut;
  tweenTo(shared, kShrinkTime, shrink);
}

void BattleSceneView::bringToFront(Side doer) {
  _scene.addChild(doer == Side::player ? _player_movie : _enemy_movie);
  // The interface has to be added again after the creature, or the creature would cover it.
  _scene.addChild(_ui);
}

void BattleSceneView::animateHpBar(Side who, double dmg, bool isCrit, int, int newLife, double delay) {
  later(delay, [this, who, dmg, isCrit, newLife] {
    // `who` names the side behind the change; the bar, number and text that move are those of the
    // other side.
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
    // The order puts the white bar below the fill and the line above both, so white shows just
    // where the fill has become shorter. After a gain the longer fill hides it.
    for (const auto& part : {_ui_white_health_mc, fill, line})
      _ui->addChild(part);
    auto& lifeText = side == Side::player ? _playerLifeTxt : _enemyLifeTxt;
    // The number is the engine's life at the moment the delay ends, while the bar uses the value
    // passed to this call.
    lifeText->setText(std::to_string(_engine->lifeOf(side)));
    bringLifeToTop(side);
    FloatingText amount;
    // Converting a double outside the range of int is undefined, so the value is held within a
    // thousand million either way first.
    amount.amount = static_cast<int>(std::clamp(dmg, -1e9, 1e9));
    amount.isCrit = isCrit;
    addTextOnCreature(side, amount);
    if (isCrit) {
      FloatingText word;
      word.customText = _host.getText("crit");
      // Follows the number by 0.2 s, so the two do not pop up together.
      word.customDelay = 0.2;
      word.customColor = "red";
      addTextOnCreature(side, word);
    }
    engine::TweenProps fade;
    fade.alpha = 0;
    fade.delay = 0.5;
    fade.transition = tr::easeIn;
    // The white stretch stays for 0.5 s, then fades and is gone 1.1 s after the hit.
    tweenTo(_ui_white_health_mc, 0.6, fade);
  });
}

void BattleSceneView::addTextOnCreature(Side targetCreature, const FloatingText& text) {
  const bool custom = !text.customText.empty();
  engine::TextFormat format;
  std::string shown = text.customText;
  if (custom) {
    format.font = Game::inst->currentFontFamily;
    format.size = text.customSize;
    format.color = colourNamed(text.customColor);
  } else {
    format.font = "A_Machine";
    // A negative amount is a gain of life: -25 is shown as a green "+25".
    if (text.amount < 0) {
      // Widened before the sign is changed, because the smallest int has no positive counterpart.
      shown = "+" + std::to_string(-static_cast<long long>(text.amount));
      format.size = 60;
      format.color = 0x00FF00;
    } else {
      shown = std::to_string(text.amount);
      // Adds 0 to 19, so ordinary numbers are 50 to 69 high and critical ones 70 to 89. The draws
      // here use the cosmetic generator, which is separate from the one the scene gives to the
      // fight, so decoration does not shift the fight's own sequence.
      const double u = std::floor(_cosmetic.next() * 20);
      format.size = (text.isCrit ? 70 : 50) + u;
      format.color = text.isCrit ? 0xFF0000 : 0xFFFFFF;
    }
  }
  auto holder = std::make_shared<engine::Sprite>();
  holder->setTouchable(false);
  auto label = std::make_shared<engine::TextField>(250, 130, shown, format);
  label->setAutoScale(true);
  // Half the label's size, so the holder's origin is its centre and the scaling below grows and
  // shrinks it around the middle.
  label->setPosition(-125, -65);
  if (Game::inst->gameVars.quality >= 3)
    label->setFilters({engine::DropShadowFilter{2, 0.785, 0x000000, 0.8, 1.5, 1}});
  holder->addChild(label);
  // The extra height is used for custom texts alone; a number passes 0 whatever its field holds.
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
  _scene.addChild(holder);

  const std::string& motion = text.customAnimation;
  engine::TweenProps in;
  in.alpha = 1;
  in.scaleX = 1;
  in.scaleY = 1;
  in.delay = text.customDelay;
  in.transition =
      motion == "income" || motion == "toleft" || motion == "toright" ? tr::easeOutBack : tr::easeOutElastic;
  tweenTo(holder, motion == "income" ? 0.4 : 0.2, in);
  // The bonus time stretches the delay, so it has no effect on a text without one. A delay of 0.2
  // starts the way out at 0.7 s, and a bonus of 1 moves that to 0.9 s.
  const double outAt = text.customDelay * (1 + text.customBonusTime) + 0.5;
  // The text drifts 50 to 100 units while it fades: sideways for "toleft" and "toright", otherwise
  // upwards. An "income" text ignores this and shrinks on the spot.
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
  // The longer of the two ways out lasts 0.3 s, so the text is gone from view by the time it is
  // removed.
  _clock.delayCall([holder] { holder->removeFromParent(true); }, outAt + 0.3);
}

void BattleSceneView::moveTurnLight(Side side) {
  engine::TweenProps props;
  // The light starts with an opacity of 0, so the first call also fades it in.
  props.x = side == Side::player ? 190 : 610;
  props.alpha = kLightAlpha;
  props.transition = tr::easeOut;
  tweenTo(_ui_light, 0.5, props);
}

// ---- Buff icons ------------------------------------------------------------------------------------------

void BattleSceneView::addBuffButton(Side who, const RunningBuff& buff) {
  auto holder = std::make_shared<engine::Sprite>();
  holder->setName("buff" + std::to_string(buff.id));
  // The list's present length gives the starting place. slideBuffButtons at the end then moves the
  // icons to the places their list positions call for.
  holder->setPosition(buffX(who, static_cast<int>(_engine->buffs(who).size())), kBuffY);
  auto number = field(30, 20, "A_Machine", 15, 0xFFFFFF, "txt");
  number->setPosition(-15, 14);
  number->setText(std::to_string(buff.time));
  holder->addChild(number);
  const bool bers = buff.bufftype == "buff" && buff.type == "bers";
  // Debuffs, ordinary buffs and the "bers" buff each have their own plate. It is added after the
  // number and before the icon, and so is drawn between them.
  auto plate = _uiLibrary->createImage(buff.bufftype == "debuff" ? "buff_numb_01"
                                       : bers                    ? "buff_numb_03"
                                                                 : "buff_numb_02");
  centreOnOrigin(*plate);
  holder->addChild(plate);
  for (const BuffIcon& row : buffIcons)
    if (buff.bufftype == row.bufftype && buff.type == row.type) {
      auto icon = _uiLibrary->createImage(row.icon);
      // Scaled before centring, since centreOnOrigin measures the picture at its current scale.
      icon->setScale(0.7);
      centreOnOrigin(*icon);
      holder->addChild(icon);
    }
  _buffsContainer->addChild(holder);
  _buffBtns[buff.id] = holder;
  slideBuffButtons();
}

void BattleSceneView::slideBuffButtons() {
  for (const Side side : {Side::player, Side::enemy}) {
    const BuffList& list = _engine->buffs(side);
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The position in the engine's list decides the place, so icons close up when an earlier
      // buff has left the list. A buff whose icon has not been made, or is already removed, is
      // passed over.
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

void BattleSceneView::setupBuffButton(const RunningBuff& buff) {
  slideBuffButtons();
  const auto found = _buffBtns.find(buff.id);
  if (found == _buffBtns.end())
    return;
  auto& number = static_cast<engine::TextField&>(*found->second->childByName("txt"));
  // Buffs other than healing run until their time falls below 0 and show one more than it: at time
  // 0 they still show "1". Healing and debuffs show the time itself and are over at 0.
  const bool counted = buff.bufftype == "buff" && buff.type != "heal";
  const bool running = counted ? buff.time >= 0 : buff.time > 0;
  if (running) {
    number.setText(std::to_string(counted ? buff.time + 1 : buff.time));
    return;
  }
  // The icon fades but stays in the map until removeBuffButtons is called with its id.
  number.setText("");
  engine::TweenProps fade;
  fade.alpha = 0;
  tweenTo(found->second, 1, fade);
}

void BattleSceneView::removeBuffButtons(const std::vector<int>& buffIds) {
  for (const int id : buffIds) {
    const auto found = _buffBtns.find(id);
    // Ids without an icon are ignored. The remaining icons slide together once, after the whole
    // list has been handled.
    if (found == _buffBtns.end())
      continue;
    found->second->removeFromParent(true);
    _buffBtns.erase(found);
  }
  slideBuffButtons();
}

// ---- The player's bar ------------------------------------------------------------------------------------

void BattleSceneView::setupButtons(int litBefore) {
  const int energy = _engine->energy;
  for (int i = 0; i < 10; ++i) {
    zembra::Movie& mana = *_energyBtnsArr[i];
    mana.setVisible(true);
    // Points below `litBefore` are lit at once, those from there up to the energy light up in
    // turn, and the rest are dark. With 3 lit before and an energy of 5, point 3 lights after 0.3
    // s and point 4 after 0.35 s.
    if (i < litBefore) {
      mana.tmpInt = 1;
      mana.goTo("on");
    } else if (i < energy) {
      mana.tmpInt = 1;
      mana.goTo("off");
      // The new points light up one after another; a delay at or below zero fires on the next frame.
      _clock.delayCall(
          [this, i] {
            // The point may have been spent while the call was waiting; its mark is then 0 and it
            // stays dark.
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
  // Slots from skillSlots upwards are not touched, so their buttons and plates stay as hidden as
  // setupUI left them.
  for (int i = 0; i < _engine->skillSlots; ++i) {
    const int cost = _engine->cost(i);
    zembra::Movie& plate = *_costBtnsArr[i];
    plate.setVisible(true);
    static_cast<engine::TextField&>(*plate.childByName("txt")).setText(std::to_string(cost));
    plate.goTo(cost <= energy ? "on" : "off").stop();
    _btnsArr[i]->setVisible(true);
    // A skill that costs more than the present energy is shown in grey with its plate off. This
    // affects the look and does not disable the button.
    _btnsArr[i]->setFilters(cost <= energy
                                ? std::vector<engine::Filter>{}
                                : std::vector<engine::Filter>{engine::ColorMatrixFilter().adjustSaturation(-1)});
  }
  showRefreshCost(_engine->refreshCost, false);
  _ui_skillsBg->setVisible(true);
  _ui_refresh_btn->setVisible(true);
  // The shop is not offered in PvP.
  _shop_btn->setVisible(!_ticket.pvp);
}

void BattleSceneView::switchOffEnergyButtons(int fromIndex, double delay) {
  later(delay, [this, fromIndex] {
    // A negative index switches off the whole row, and an index of 10 or more changes nothing.
    for (int i = std::max(0, fromIndex); i < 10; ++i) {
      _energyBtnsArr[i]->tmpInt = 0;
      _energyBtnsArr[i]->goTo("off").playChildrenOnly();
    }
  });
}

void BattleSceneView::selectEnergyBtns(bool select, int cost) {
  // The scene passes the overlay's calls on at any time, so one may arrive before the engine is
  // attached.
  if (!_engine)
    return;
  // There are ten point movies, so a larger energy counts as 10 here.
  const int energy = std::min(_engine->energy, 10);
  for (int i = 0; i < 10; ++i) {
    zembra::Movie& mana = *_energyBtnsArr[i];
    if (mana.tmpInt != 1)
      continue;
    // The preview marks the last points that would be spent: with 7 points and a cost of 3 these
    // are 4, 5 and 6. The other available points go back to "on", which is also how a preview is
    // cleared.
    mana.goTo(select && i >= energy - cost && i < energy ? "selected" : "on").playChildrenOnly();
  }
}

void BattleSceneView::setSkillIcon(int slot, const std::string& icon) {
  auto* inner = dynamic_cast<zembra::Movie*>(_btnsArr[slot]->getChildByName("icon"));
  if (!inner)
    return;
  // The icons are frames of the player creature's own art. A name it lacks is traced and does not
  // interrupt the fight.
  try {
    inner->goTo(icon).stop();
  } catch (const std::exception& e) {
    engine::trace(std::string("skill icon: ") + e.what());
  }
}

void BattleSceneView::showRefreshCost(int cost, bool free) {
  zembra::Movie& plate = *_costBtnsArr[6];
  plate.setVisible(true);
  static_cast<engine::TextField&>(*plate.childByName("txt")).setText(std::to_string(cost));
  // The plate goes by cost and energy, whatever `free` says. The flag just chooses the button's
  // glow over the normal or grey look.
  const bool affordable = cost <= _engine->energy;
  plate.goTo(affordable ? "on" : "off").stop();
  if (free)
    _ui_refresh_btn->setFilters({engine::GlowFilter{kFreeGlow, 1, kFreeGlowBlur, 1}});
  else
    _ui_refresh_btn->setFilters(affordable
                                    ? std::vector<engine::Filter>{}
                                    : std::vector<engine::Filter>{engine::ColorMatrixFilter().adjustSaturation(-1)});
}

void BattleSceneView::showOpponent(const std::string& name, const std::string& device) {
  // Replaces the key from setupUI, and the prefight later copies the name from the field below.
  // The interface must therefore be built before this is called.
  _enemyKey = name;
  static_cast<engine::TextField&>(*_ui->childByName("enemyNameTf")).setText(name);
  const bool ios = engine::Engine::current()->services().platform.platformName() == "ios";
  // Any device other than "web" and "ios" is shown as Android, and so is the player's own platform
  // when it is not iOS.
  const char* theirs = device == "web" ? "icon_flash1" : device == "ios" ? "icon_apple" : "icon_android";
  for (const auto& [iconName, icon, x] : {std::tuple{"playerDeviceIcon", ios ? "icon_apple" : "icon_android", 350.0},
                                          std::tuple{"enemyDeviceIcon", theirs, 450.0}}) {
    auto image = _uiLibrary->createImage(icon);
    image->setName(iconName);
    image->setPosition(x, 20);
    _ui->addChild(image);
  }
}

void BattleSceneView::setupHpBar(Side targetCreature, std::int32_t life) {
  auto& fill = targetCreature == Side::player ? _ui_player_health_mc : _ui_enemy_health_mc;
  auto& line = targetCreature == Side::player ? _ui_player_health_line_mc : _ui_enemy_health_line_mc;
  // Sets the bar at once, without the trailing white stretch or a floating text. Fill and line are
  // then raised, which is why the number and heart have to be brought up after them.
  setBar(targetCreature, std::max(0, life) * kBarWidth / _engine->fighter(targetCreature).life);
  _ui->addChild(fill);
  _ui->addChild(line);
  (targetCreature == Side::player ? _playerLifeTxt : _enemyLifeTxt)->setText(std::to_string(life));
  bringLifeToTop(targetCreature);
}

void BattleSceneView::showTurnClock(const std::string& text, std::uint32_t color) {
  auto& clock = static_cast<engine::TextField&>(*_ui_skillsBg->childByName("txt"));
  // The present format is copied and written back, so font, size and alignment survive the change
  // of colour.
  engine::TextFormat format = clock.format();
  format.color = color;
  clock.setFormat(format);
  clock.setText(text);
}

void BattleSceneView::hideAllUi(double delay) {
  later(delay, [this] {
    // Hides the player's controls and leaves names, bars and buff icons in view. The next
    // setupButtons call shows the controls again.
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

void BattleSceneView::showDeath(Side loser) {
  zembra::Movie& movie = movieOf(loser);
  // Body and head have separate timelines, so both have to be sent to "die". A creature without a
  // head look plays the body alone.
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

void BattleSceneView::showRewardButton(const std::string& what) {
  // The whole interface and the light give way to the offer; showRevive brings them back.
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
  // Any word other than "revive" gives the open-more offer, which has neither the glows nor the
  // countdown and stands lower.
  const bool revive = what == "revive";
  auto caption = CustomCaption::create(
      -110, -40, 220, 60, revive ? "WATCH VIDEO\nto revive!" : "WATCH VIDEO\nto open more!", "whiteblue", 0, 22);
  // The caption lies over the button and must let touches through to it.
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
  _scene.addChild(_reardVideo_sp);
}

void BattleSceneView::showCountdown(int num, double delay) {
  later(delay, [this, num] {
    // The field exists for the revive offer alone, so a countdown without one is ignored.
    if (!_countdown)
      return;
    // The zero in front suits single digits: 5 becomes "05". At 0 the number is hidden.
    _countdown->setText("0" + std::to_string(num));
    _countdown->setVisible(num != 0);
  });
}

void BattleSceneView::hideRewardButton() {
  if (_reardVideo_sp)
    _reardVideo_sp->setVisible(false);
}

void BattleSceneView::showRevive() {
  // Takes back what the death and the offer changed: number and bar follow the restored life, the
  // stance ends the body's death pose, and the head returns to its idle loop.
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
  // "enemy" is simply not "self" here, so the effect lands on the target passed in, which is the
  // player.
  addEffect({{"efx_25_buff_heal_light", "enemy"}}, Side::player, 0);
}

void BattleSceneView::loadAndShowWinLoseScreen(bool win) {
  hideRewardButton();
  _ui->setVisible(false);
  _ui_light->setVisible(false);
  _winlose = uiMovie("winlose_mc", "winlose", 400, 300);
  _winlose->stop();
  // The panel's art holds these buttons from the start. They are stopped and hidden until the
  // results are filled in, and a button the art lacks is skipped.
  for (const char* name : {"tolab_mc", "tomap_mc", "getreward_mc"})
    if (auto* button = dynamic_cast<zembra::Movie*>(_winlose->getChildByName(name))) {
      button->stop();
      button->setVisible(false);
    }
  // The title is one movie with a "win" and a "lose" frame, each with its own glow. The frame has
  // to be chosen before its glow is looked up among the children.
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
  // The black itself is half transparent and the holder fades from 0 to 1 over 3 s, so the
  // darkening ends at one half.
  black->setAlpha(0.5);
  dim->addChild(black);
  dim->setAlpha(0);
  engine::TweenProps fade;
  fade.alpha = 1;
  fade.transition = tr::easeIn;
  tweenTo(dim, 3, fade);
  // Added before the panel, so it darkens the arena and the creatures but not the results.
  _scene.addChild(dim);
  _scene.addChild(_winlose);
}

const engine::DisplayObject* BattleSceneView::controlNamed(const std::string& name) const {
  if (name == "refresh")
    return _ui_refresh_btn.get();
  if (name == "shop")
    return _shop_btn.get();
  if (name.rfind("skill", 0) == 0) {
    // The slot is read from the last character: "skill3" gives 3. The bare word "skill" ends in a
    // letter, which gives a number beyond the buttons and so null, and the tutorial tip is then
    // not shown.
    const int slot = name.back() - '0';
    if (slot >= 0 && slot < static_cast<int>(_btnsArr.size()))
      return _btnsArr[slot].get();
  }
  return nullptr;
}

} // namespace scenes
