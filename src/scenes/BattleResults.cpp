/*
 * Runs the end of a battle over the win/lose panel. book settles the outcome, and fill then reads
 * that booking to arm the leaving buttons and show the reward row and level bar. The get-reward
 * button swaps these for chests; opening one schedules its reveal and the TO LAB button, and may
 * offer another opening, whose outcome returns through rewardComplete. FightResults and
 * RewardChests make the decisions, while the code here draws them and passes clicks on. The chest
 * movies, the TO LAB pointer and the pending flag carry state between these steps.
 */
#include "scenes/BattleResults.h"

#include "battle/BattleHost.h"
#include "engine/anim/ClockScope.h"
#include "engine/anim/Transitions.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "scenes/BattleSceneView.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Library.h"
#include "zembra/display/Movie.h"

namespace scenes {

namespace {

namespace tr = engine::transitions;

// How far TO LAB steps aside for the open-more offer.
constexpr double kLabAside = 250;
// Where TO LAB waits for the chests.
constexpr double kLabY = 440;
// The results' reward row: entries 80 apart, 24 more after the coins, figures 47 right of their icons.
constexpr double kEntryStep = 80;
constexpr double kCoinsGap = 24;
constexpr double kFigureOffset = 47;
// Least space between a figure and the next icon. A gem figure gets 80 - 47 - 4 = 29 units, the
// coins 104 - 47 - 4 = 53.
constexpr double kFigureGap = 4;

} // namespace

// The tutorial flag is read before the ticket is moved away, and the chests are built from the
// finished results. Members are initialised in declaration order, so the class must declare
// _tutorial, _results and _chests in that order.
BattleResults::BattleResults(engine::Sprite& scene, engine::ClockScope& clock, BattleSceneView& view, BattleHost& host,
                             const BattleEngine& engine, FightTicket ticket, ResultsContext context, int savedStreak)
    : _scene(scene), _clock(clock), _view(view), _host(host), _engine(engine), _tutorial(ticket.tutorial),
      _results(std::make_unique<FightResults>(std::move(ticket), std::move(context), savedStreak)),
      _chests(std::make_unique<RewardChests>(*_results)) {}

BattleResults::~BattleResults() = default;

void BattleResults::book(bool win) {
  _results->book(fightEndOf(_engine, win));
}

// Shows one button of the panel and makes it leave the scene by `way`. A null `caption` means no
// label is added in any language.
void BattleResults::armLeaving(const char* button, const std::string& way, const char* caption, const char* colour) {
  // The cast gives null both for a missing child and for one that is not a movie; either way the
  // button is skipped.
  auto* movie = dynamic_cast<zembra::Movie*>(_view.winlose()->getChildByName(button));
  if (!movie)
    return;
  movie->setVisible(true);
  if (caption && Game::inst->gameVars.language != "eng") {
    auto label = CustomCaption::create(-85, -30, 170, 60, _host.getText(caption), colour, 0, 22);
    // Keeps the label from taking touches meant for the button under it.
    label->setTouchable(false);
    movie->addChild(label);
  }
  // `way` is captured by value because the handler runs long after this call has returned.
  _view.addButton(*movie, nullptr, [this, way](bool completed) {
    if (!completed)
      return;
    _host.playSound("click", false, 0);
    const Leaving leaving = _results->leaveBy(way);
    Game& game = *Game::inst;
    if (leaving.showLoading)
      game.showLoading(0);
    game.showInterstAdsAfterLoadingComplete = leaving.interstitial;
    // Closing disposes this scene, so not from inside its own button's dispatch.
    engine::MainLoop::current().post(_clock.guard([scene = leaving.scene] { Game::inst->closeScene(scene); }));
  });
}

void BattleResults::fill() {
  const Booking& booking = _results->booking();
  // Kept as a plain pointer, null when the panel has no such button, so later steps check it
  // first. The display list owns the button.
  _toLab = _view.winlose()->getChildByName("tolab_mc");
  if (booking.toMap)
    armLeaving("tomap_mc", "tomap", "btn_backtomap", "orange");
  if (booking.toLab)
    armLeaving("tolab_mc", "tolab", booking.captions ? "btn_tolab" : nullptr, "pink");
  if (booking.getReward) {
    if (auto* get = dynamic_cast<zembra::Movie*>(_view.winlose()->getChildByName("getreward_mc"))) {
      get->setVisible(true);
      _view.addButton(*get, nullptr, [this](bool completed) {
        if (completed)
          onGetRewardButtonTriggered();
      });
    }
    // TO LAB waits below the chests, inside the panel and above the open-more offer, still hidden.
    armLeaving("tolab_mc", "tolab", "btn_tolab", "pink");
    if (_toLab) {
      _toLab->setVisible(false);
      // The button is still a child of the panel, so its target height is converted to panel
      // coordinates: with the panel at y 100 it is set to 340, which shows at 440.
      _toLab->setY(kLabY - _view.winlose()->y());
    }
  }
  showRewardRow(booking);
  if (booking.expBar)
    showExpBar(booking);
  // A fight without a match fails here harmlessly.
  try {
    _host.gameExited();
  } catch (const std::exception&) {
  }
}

// Lays the entries out from x 0 and centres the finished row afterwards, since its width depends
// on which rewards there are.
void BattleResults::showRewardRow(const Booking& booking) {
  _rewardRow = std::make_shared<engine::Sprite>();
  _rewardRow->setName("reward_sp");
  _rewardRow->setTouchable(false);
  double x = 0;
  // Each icon's left edge at x, whatever the art's registration point, and its figure 47 units right of that;
  // a figure wider than the room before the next icon shrinks to fit it.
  auto entry = [&](const std::string& icon, const std::string& figure, double room) {
    auto picture = _view.uiLibrary().createDisplayObject(icon);
    _rewardRow->addChild(picture);
    // Measured in the row's coordinates, so the picture has to be added to the row first and still
    // be unmoved.
    const engine::Rectangle art = picture->getBounds(_rewardRow.get());
    // Vertically the art is centred on the row's zero line: art from -10 to 30 moves by -10 and
    // then spans -20 to 20.
    picture->setPosition(x - art.x, -art.y - art.height / 2);
    auto text =
        _view.field(room - kFigureOffset - kFigureGap, 34, "A_Machine", 25, 0xFFFFFF, "txt", engine::HAlign::Left);
    text->setAutoScale(true);
    // Half the field's height of 34, which centres the figure on the same line as the icon.
    text->setPosition(x + kFigureOffset, -17);
    text->setText(figure);
    _rewardRow->addChild(text);
    x += room;
  };
  if (booking.showCoins)
    entry("main_menu_up_item11", std::to_string(booking.coins), kEntryStep + kCoinsGap);
  const char* gems[] = {"main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41", "main_menu_up_item51"};
  // A gem with a zero count takes no space. The array above has four icon names, so the booking
  // must not hold more than four gem counts.
  for (std::size_t k = 0; k < booking.gems.size(); ++k)
    if (booking.gems[k] != 0)
      entry(gems[k], "+" + std::to_string(booking.gems[k]), kEntryStep);
  // By now x is the width of the row: coins and two gems make 104 + 160 = 264, which puts the row
  // at 400 - 132 = 268.
  _rewardRow->setPosition(400 - x / 2, 310);
  if (booking.key) {
    // The key is a child of the row, so the row's position is subtracted to put it at 400, 300 in
    // the scene. This needs the row placed first.
    auto key = _view.uiMovie("key_mc", "key_mc", 400 - _rewardRow->x(), 300 - _rewardRow->y());
    key->playChildrenOnly();
    _rewardRow->addChild(key);
  }
  _scene.addChild(_rewardRow);
}

// Grows the bar from its old share to its new one; on a level up it then raises the figure and
// fills the bar a second time from empty.
void BattleResults::showExpBar(const Booking& booking) {
  _expSprite = std::make_shared<engine::Sprite>();
  _expSprite->setName("expSprite");
  _expSprite->setTouchable(false);
  auto barMovie = _view.uiMovie("level_bar_mc", "level_bar_mc", 0, 0);
  barMovie->stop();
  _expSprite->addChild(barMovie);
  auto level = _view.field(60, 34, "A_Machine", 25, 0xFFFFFF, "lvl_txt");
  level->setPosition(-64, -2);
  level->setText(std::to_string(booking.level));
  _expSprite->addChild(level);
  _expSprite->setPosition(240, 370);
  _scene.addChild(_expSprite);
  auto* bar = barMovie->getChildByName("bar");
  if (!bar)
    return;
  // Fetched again by index to get a shared pointer, which the tween and the delayed step can hold.
  std::shared_ptr<engine::DisplayObject> barObject = barMovie->getChildAt(barMovie->getChildIndex(bar));
  bar->setScaleX(booking.barFrom);
  engine::TweenProps grow;
  grow.scaleX = booking.barTo;
  _view.tweenTo(barObject, 0.5, grow);
  if (!booking.levelUp)
    return;
  // Waits 0.55 seconds so that the first tween of 0.5 is over before the second one drives the
  // same scale. The booking holds the level before the rise: with level 4 the figure changes to 5.
  _view.later(0.55, [this, barObject, level, toWid = booking.secondPart, next = booking.level + 1] {
    // The level figure jumps, shows the new level and settles; the bar starts again from empty.
    level->setText(std::to_string(next));
    level->setScale(2);
    // Moved 20 left and up from its resting place to offset the growth to double size; the tween
    // brings it back to -64, -2.
    level->setPosition(-84, -22);
    engine::TweenProps settle;
    settle.scaleX = 1;
    settle.scaleY = 1;
    settle.x = -64;
    settle.y = -2;
    settle.transition = tr::easeOut;
    _view.tweenTo(level, 1, settle);
    barObject->setScaleX(0);
    engine::TweenProps again;
    again.scaleX = toWid;
    _view.tweenTo(barObject, 0.5, again);
  });
}

// Must run once per fight: a second run would append more movies and break their match with the
// chests.
void BattleResults::onGetRewardButtonTriggered() {
  _host.playSound("click", false, 0);
  for (const char* name : {"winlosetext_mc", "getreward_mc"})
    if (auto* hidden = _view.winlose()->getChildByName(name))
      hidden->setVisible(false);
  if (_rewardRow)
    _rewardRow->setVisible(false);
  if (_expSprite)
    _expSprite->setVisible(false);
  // Deals first, because the loop below builds one movie for each dealt chest.
  _chests->deal();
  const bool tutorial = _tutorial;
  for (const Chest& chest : _chests->chests()) {
    auto movie = _view.uiMovie("select_reward", "reward_mc" + std::to_string(chest.no), 400, tutorial ? 300 : 290);
    movie->stop();
    movie->playChildrenOnly();
    if (auto* bg = dynamic_cast<zembra::Movie*>(movie->getChildByName("bg"))) {
      bg->stop();
      bg->playChildrenOnly();
    }
    if (auto* button = dynamic_cast<zembra::Movie*>(movie->getChildByName("btn"))) {
      button->stop();
      _view.addButton(*button, nullptr, [this, no = chest.no](bool completed) {
        if (completed)
          onSlectRewardButtonTriggered(no);
      });
    }
    // Chest 1 is the middle one: numbers 0, 1 and 2 start tilted by -0.15, 0 and 0.15 and end at x
    // 170, 400 and 630.
    const double tilt = (chest.no - 1) * 0.15;
    movie->setScale(0.5);
    movie->setAlpha(0);
    movie->setRotation(tilt);
    // The middle chest starts lower than its neighbours; they all finish at 290.
    if (chest.no == 1)
      movie->setY(310);
    engine::TweenProps spread;
    spread.x = 400 + (chest.no - 1) * 230.0;
    spread.y = 290;
    spread.scaleX = 1;
    spread.scaleY = 1;
    spread.alpha = 1;
    spread.rotation = 0;
    // Chests fly out one after another, and each swoosh below is delayed by the same amount to go
    // with its chest.
    spread.delay = 0.1 * chest.no;
    spread.transition = tr::easeOutBack;
    _view.tweenTo(movie, 0.5, spread);
    _host.playSound("swoosh", false, 0.1 * chest.no);
    _scene.addChild(movie);
    // Added in the order of the chests, so an index into one list fits the other. Opening a chest
    // and rewardComplete both rely on this.
    _chestMovies.push_back(movie);
  }
}

void BattleResults::onSlectRewardButtonTriggered(int no) {
  // An empty answer means this chest can't be opened now, and the click is dropped without sound
  // or change.
  const std::optional<ChestOpening> opening = _chests->open(no, _host.checkIfRewardedVideoReady());
  if (!opening)
    return;
  _host.playSound("click", false, 0);
  for (double at : {0.2, 0.5, 0.8})
    _host.playSound("open", false, at);
  _host.playSound("openFinal", false, 0.45);
  // Finds the chest's place in the list, which is also the place of its movie. The opening
  // succeeded, so the number is expected to be there.
  std::size_t index = 0;
  while (index < _chests->chests().size() && _chests->chests()[index].no != no)
    ++index;
  std::shared_ptr<zembra::Movie> chest = _chestMovies[index];
  // Once through, so the lid stays open. Its frames would show its button again, and it opens only once.
  if (auto* button = chest->getChildByName("btn"))
    chest->removeChild(button);
  // Frames count from zero, so the last one is numFrames - 1.
  chest->playTo(chest->numFrames() - 1);
  if (auto* bg = dynamic_cast<zembra::Movie*>(chest->getChildByName("bg"))) {
    bg->goTo("ani");
    bg->playTo("ani_stop");
    // The background is looked up again by name, as the chest's frames may have changed its
    // children by then. The captured shared pointer keeps the chest alive for the wait.
    _view.later(1.2, [chest] {
      if (auto* settled = dynamic_cast<zembra::Movie*>(chest->getChildByName("bg")))
        settled->playChildrenOnly();
    });
  }
  // No other chest can be picked until rewardComplete shows the buttons of the unopened ones
  // again.
  for (const auto& each : _chestMovies)
    if (auto* button = each->getChildByName("btn"))
      button->setVisible(false);
  if (opening->offerOpenMore) {
    if (_toLab)
      _toLab->setX(_toLab->x() + kLabAside);
    _view.later(0.7, [this] {
      // Set only when the offer appears, so until then rewardComplete turns results away.
      _openMorePending = true;
      _view.showRewardButton("openMore");
      _host.playSound("lose", true, 0);
    });
  }
  _view.later(opening->labAfter, [this] { showLabBtn(); });
  // Granted and saved already; the reveal waits for the lid.
  _view.later(1, [this, chest, grant = _chests->chests()[index].grant] { showGrant(*chest, grant); });
}

void BattleResults::showGrant(zembra::Movie& chest, const ChestGrant& grant) {
  // Only the coins use this: they sit at 0, or at 50 below a gene.
  double y = 0;
  if (grant.gene) {
    auto icon = _view.playerMovies().createMovie("genes_icon");
    if (auto* picture = dynamic_cast<zembra::Movie*>(icon->getChildByName("icon"))) {
      // A frame the icon doesn't have throws; it is traced, and the rest of the grant is still
      // shown.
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
    // A frame of one character must be a digit and is taken as a frame number, so "3" goes to
    // frame 3; a longer one is taken as a label.
    icon->goTo(frame.size() == 1 ? zembra::MoviePosition(frame[0] - '0') : zembra::MoviePosition(frame)).stop();
    if (auto* bg = dynamic_cast<zembra::Movie*>(icon->getChildByName("bg")))
      bg->goTo(0).stop();
    auto plate = Game::inst->_ui->_movieCreator->createMovie("howMany");
    plate->setName("num");
    plate->setPosition(30, -30);
    auto count = _view.field(44, 30, "A_Machine", 25, 0xFFFFFF, "txt");
    count->setPosition(-22, -15);
    count->setText("+" + std::to_string(grant.item->count));
    plate->addChild(count);
    icon->addChild(plate);
    icon->setName("item");
    // With coins the item moves right to 40 and the coins go left to -70; alone, the item sits at
    // 0 and the coins at -40.
    icon->setX(grant.money ? 40 : 0);
    // The tip's text is looked up under the item's key and the key with "_desc", and it points
    // half an icon's width right of the item.
    onShowInfoTriggered(chest, *icon, grant.item->key, grant.item->key + "_desc",
                        icon->getBounds(icon.get()).width / 2);
    chest.addChild(icon);
  }
  if (grant.money) {
    auto coins = std::make_shared<engine::Sprite>();
    coins->setTouchable(false);
    coins->addChild(Game::inst->_ui->_movieCreator->library()->createDisplayObject("main_menu_up_item11"));
    auto text = _view.field(90, 34, "A_Machine", 25, 0xFFFFFF, "txt", engine::HAlign::Left);
    text->setPosition(24, -17);
    text->setText("+" + std::to_string(grant.coins));
    coins->addChild(text);
    coins->setPosition(grant.item ? -70 : -40, y);
    chest.addChild(coins);
  }
}

void BattleResults::onShowInfoTriggered(const engine::DisplayObject& chest, engine::DisplayObject& icon,
                                        const std::string& name, const std::string& desc, double xOffset) {
  // The listener keeps references, not copies. It belongs to the icon, which becomes a child of
  // the chest, so both must stay alive while touches can arrive.
  icon.addEventListener(engine::Event::TOUCH, [this, &chest, &icon, name, desc, xOffset](engine::Event& event) {
    auto& touches = static_cast<engine::TouchEvent&>(event);
    if (touches.getTouch(icon, engine::TouchPhase::Began)) {
      // Adding the positions gives scene coordinates only for a chest at full size and without
      // tilt, as it is after its flight.
      _view.aimTipAt(chest.x() + icon.x() + xOffset, chest.y() + icon.y(), "bottom");
      _host.showTip(true, _host.getText(name), _host.getText(desc), false);
    } else if (touches.getTouch(icon, engine::TouchPhase::Ended)) {
      _host.showTip(false, "", "", false);
    }
  });
}

// Can run more than once, from the timer after an opening and again when the offer is closed, so
// it handles a button that has already been moved to the scene.
void BattleResults::showLabBtn() {
  if (!_toLab)
    return;
  // Above the chests, which lie over the results panel.
  if (_toLab->parent() == _view.winlose()) {
    // The returned shared pointer keeps the button alive between its two parents, as _toLab
    // doesn't own it.
    std::shared_ptr<engine::DisplayObject> button = _view.winlose()->removeChild(_toLab);
    // Adding the panel's position keeps the button where it was on screen.
    button->setPosition(_toLab->x() + _view.winlose()->x(), _toLab->y() + _view.winlose()->y());
    _scene.addChild(button);
  } else {
    // The last index is drawn on top, above chests added since.
    _scene.setChildIndex(_toLab, _scene.numChildren() - 1);
  }
  _toLab->setVisible(true);
}

// Returns whether the result belonged to this offer; false leaves it to the caller. Unknown
// results during an offer are taken and change nothing.
bool BattleResults::rewardComplete(const std::string& result) {
  if (!_openMorePending)
    return false;
  if (result == "complete") {
    _chests->openMoreComplete();
    // An opened chest has lost its button, so the null check passes it over. The flag stays set
    // here, so a later "closed" is still handled.
    for (std::size_t i = 0; i < _chestMovies.size(); ++i)
      if (auto* button = _chestMovies[i]->getChildByName("btn"))
        button->setVisible(!_chests->chests()[i].opened);
    if (_toLab)
      _toLab->setVisible(false);
  } else if (result == "closed") {
    // Ends the offer and undoes the step aside made when it was scheduled.
    _openMorePending = false;
    if (_toLab)
      _toLab->setX(_toLab->x() - kLabAside);
    showLabBtn();
  }
  return true;
}

} // namespace scenes
