/*
 * Runs the shop window: a page of cells for one category, and an info area that describes the
 * chosen item and offers at most one button for it. showShop rebuilds the page from the Ui's
 * items, and showItemInfo stores the choice in infoItem_, which the buy and use buttons act on.
 * Purchases and uses go through ItemActions, then the window is either rebuilt with the same item
 * or closed. Because the cells are shared by both categories, each rebuild first clears what the
 * former page left in them.
 */
#include "ui/Shop.h"

#include "engine/anim/Juggler.h"
#include "engine/display/Filter.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/ItemActions.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/Scene.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Library.h"
#include "zembra/display/Movie.h"

#include <fmt/format.h>

using namespace panelkit;

namespace {

constexpr const char* kBattle = "scenes::BattleScene";

// The battle items the shop sells, cell by cell; the stimpack's spikes are never sold.
constexpr const char* kBattleCells[] = {"def_buff", "heal", "cure", "curse", "bers_buff", "random_skills"};

struct LabCell {
  int cell;
  const char* item;
  int column, row;
};
// The lab page uses cells 1 to 4; cells 0 and 5 stay hidden there.
constexpr LabCell kLabCells[] = {{1, "slot", 0, 0}, {2, "energy", 1, 0}, {3, "stimpack", 0, 1}, {4, "battery", 1, 1}};

// The icon frame of an item where it differs from the item id.
struct IconFrame {
  const char* item;
  const char* frame;
};
// The lookup is made once and never chained: "random_skills" shows frame "slot", although the item
// "slot" itself shows frame "stimpack".
constexpr IconFrame kIconFrames[] = {{"random_skills", "slot"}, {"slot", "stimpack"}, {"stimpack", "spike_buff"}};

// Tutorial modes: the flag set, the gift and the tip's text key; with a heal in stock the heal's info offers USE
// rather than BUY & USE, and the first-shop tip names it.
struct TutorialMode {
  const char* mode;
  bool TutorialFlags::*flag;
  // A multiple of the heal's current cost: 1 gives the price of one heal, 0 gives no coins.
  int coinsFromHeal;
  int batteries;
  const char* tipKey;
  // Null where the tip does not depend on the stock of heals.
  const char* healInStockTipKey;
};
constexpr TutorialMode kTutorialModes[] = {
    {"firstShop", &TutorialFlags::firstShop, 1, 0, "tut_clickBuyAndUseHeal", "tut_clickUseHeal"},
    {"slot", &TutorialFlags::slot, 0, 0, "tut_clickBuyAndUse", nullptr},
    {"lowEnergy", &TutorialFlags::lowEnergy, 0, 1, "tut_clickUse", nullptr},
};

constexpr double kCellX = 80, kCellY = 102, kColumn = 156, kRow = 130;
// The info panel lies under the monitor; the item's large picture (and its lock) shows on the monitor's screen.
constexpr double kInfoX = 420, kInfoY = 250, kInfoWidth = 300;
constexpr double kLargeScale = 1.4;
// The cost row: "cost:", the coin (placed by its centre), the price right after it.
constexpr double kCostRowY = 104, kCoinX = 124, kCostX = 150, kCoinSize = 22;

std::string iconFrame(const std::string& item) {
  for (const IconFrame& row : kIconFrames)
    if (item == row.item)
      return row.frame;
  return item;
}

// "spike_buff" has no cell, yet showItemInfo treats it as a battle item when it is asked for by
// id.
bool isBattleItem(const std::string& item) {
  for (const char* id : kBattleCells)
    if (item == id)
      return true;
  return item == "spike_buff";
}

bool isUpgrade(const std::string& item) {
  return item == "slot" || item == "energy";
}

// Null without a creature manager or when the selection is not a playable creature; showShop then
// skips the slot update.
PlayableCreature* selectedCreature() {
  Game& game = *Game::inst;
  if (!game.creaturesManager)
    return nullptr;
  return dynamic_cast<PlayableCreature*>(game.creaturesManager->getInst(game.selectedChar));
}

// Built hidden and without touches, so a tap goes on to the cell that carries it. For size 95 the
// padlock stands at x 31.5 and the cooldown text at y 43; showLock finds that text by the name
// "num_txt".
std::shared_ptr<engine::Sprite> makeLock(MovieCreator& movies, double size) {
  auto lock = std::make_shared<engine::Sprite>();
  lock->setName("lock");
  lock->setTouchable(false);
  auto plate = std::make_shared<engine::Quad>(size, size, 0x000000);
  plate->setAlpha(0.75);
  lock->addChild(plate);
  auto padlock = movies.createMovie("gene_lock");
  padlock->setName("gene_lock");
  padlock->stop();
  padlock->setPosition(size / 2 - 16, 8);
  lock->addChild(padlock);
  auto cooldown = label({size, 50, Game::inst->currentFontFamily2, 15});
  cooldown->setName("num_txt");
  cooldown->setY(size - 52);
  lock->addChild(cooldown);
  lock->setVisible(false);
  return lock;
}

} // namespace

// Builds every cell and button once; later calls only change frames, texts and visibility. The Ui
// must already have its library, since the coin picture is made from it here.
Shop::Shop(Ui& ui, MovieCreator& movies) : ui_(ui) {
  panel = modalPanel(movies, "shop_mc", 20, 20, art_);
  panel->setVisible(false);
  for (const char* tab : {"battle_btn", "lab_btn"}) {
    zembra::Movie& button = movieChild(*art_, tab);
    button.goTo("idle").stop();
    // The std::string makes this a comparison of the characters; two plain pointers would compare
    // addresses.
    const std::string category = tab == std::string("battle_btn") ? "battle" : "lab";
    onRelease(button, [this, category] { onShopCategoryButtonTriggered(category); });
  }
  zembra::Movie& monitor = movieChild(*art_, "monitor");
  monitor.stop();
  movieChild(monitor, "frame").stop();
  const engine::Rectangle screen = movieChild(monitor, "frame").getBounds(art_.get());

  for (int i = 0; i < 6; ++i) {
    auto cell = movies.createMovie("itemIcons");
    cell->setName("it" + std::to_string(i));
    cell->stop();
    zembra::Movie& bg = movieChild(*cell, "bg");
    bg.goTo("idle");
    // Inserted at the index that bg holds, so the lock lands directly beneath bg and above the
    // children before it.
    cell->addChildAt(makeLock(movies, 95), cell->getChildIndex(&bg));
    auto badge = std::make_shared<engine::Sprite>();
    badge->setName("num");
    badge->setTouchable(false);
    badge->setPosition(62, -12);
    auto howMany = movies.createMovie("howMany");
    howMany->setName("howMany");
    howMany->stop();
    badge->addChild(howMany);
    auto count = label({44, 44, Game::inst->currentFontFamily2, 25});
    count->setName("num_txt");
    badge->addChild(count);
    cell->addChild(badge);
    cell->setVisible(false);
    // The handler gets the cell's number, not an item, because the same cell shows different items
    // on the two pages; cellItems_ is looked up at the touch.
    onRelease(*cell, [this, i] { onShopItemButtonTriggered(i); });
    art_->addChild(cell);
    cells_[i] = cell;
  }

  info_ = std::make_shared<engine::Sprite>();
  info_->setName("itemInfo");
  info_->setPosition(kInfoX, kInfoY);
  infoIcon_ = movies.createMovie("itemIcons");
  infoIcon_->setName("itemIcons");
  infoIcon_->stop();
  infoIcon_->setTouchable(false);
  // Scaled before its size is read, so the centring below works with the enlarged picture.
  infoIcon_->setScale(kLargeScale);
  // The screen is measured in the space of art_, while the icon is a child of info_, so the info
  // area's own position is subtracted.
  const double largeX = screen.x + (screen.width - infoIcon_->width()) / 2 - kInfoX;
  const double largeY = screen.y + (screen.height - infoIcon_->height()) / 2 - kInfoY;
  infoIcon_->setPosition(largeX, largeY);
  info_->addChild(infoIcon_);
  const std::string& font = Game::inst->currentFontFamily;
  name_ = label({kInfoWidth, 30, font, 22});
  name_->setName("name_txt");
  name_->setAutoScale(true);
  info_->addChild(name_);
  desc_ = label({kInfoWidth, 64, font, 15});
  desc_->setName("desc_txt");
  desc_->setAutoScale(true);
  desc_->setWordWrap(true);
  desc_->setPosition(0, 32);
  info_->addChild(desc_);
  costWord_ = label({60, 30, Game::inst->currentFontFamily2, 20, "cost:", 0xFFFFFF, engine::HAlign::Right});
  costWord_->setName("cost_word");
  // The box runs from 60 to 120 and the word is aligned right, which leaves 4 before the coin's
  // left edge at 124.
  costWord_->setPosition(kCoinX - 64, kCostRowY);
  info_->addChild(costWord_);
  coin_ = ui._library->createDisplayObject("main_menu_up_item11");
  coin_->setName("cost4_mc");
  coin_->setScale(0.55);
  coin_->setPosition(kCoinX + kCoinSize / 2, kCostRowY + 15);
  info_->addChild(coin_);
  cost_ = label({140, 30, Game::inst->currentFontFamily2, 22, "", 0xFFFFFF, engine::HAlign::Left});
  cost_->setName("cost_txt");
  cost_->setPosition(kCostX, kCostRowY);
  info_->addChild(cost_);
  infoLock_ = makeLock(movies, 95);
  infoLock_->setScale(kLargeScale);
  infoLock_->setPosition(largeX, largeY);
  info_->addChild(infoLock_);
  const std::pair<const char*, void (Shop::*)()> buttons[] = {{"use_btn", &Shop::onUseButtonTriggered},
                                                              {"buy_btn", &Shop::onBuyButtonTriggered},
                                                              {"buyAndUse_btn", &Shop::onBuyAndUseButtonTriggered}};
  // The three buttons share one place, centred in the width of 300, as showItemInfo shows no more
  // than one of them. The member pointer is copied into each lambda by an init-capture, because
  // C++17 does not let a structured binding be captured by name.
  for (const auto& [symbol, action] : buttons) {
    auto button = movies.createMovie(symbol);
    button->setName(symbol);
    button->setPosition((kInfoWidth - button->width()) / 2, 146);
    button->setVisible(false);
    info_->addChild(button);
    // The purchase plays "coin" and the use "use" instead of a click.
    pressButton(
        *button, [this, action = action] { (this->*action)(); }, true);
  }
  info_->setVisible(false);
  art_->addChild(info_);

  money_ = label({150, 34, Game::inst->currentFontFamily2, 26});
  money_->setName("money_txt");
  money_->setPosition(590, 18);
  art_->addChild(money_);

  auto back = movies.createMovie("menu_back_btn_1");
  back->setName("shopBackBtn");
  const bool ios = engine::Engine::current()->services().platform.platformName() == "ios";
  // The button is a child of the panel, not of the art, so the art's offset does not apply. Its
  // lower edge lies 5 above 600, and on iOS it moves right by the margin.
  back->setPosition((ios ? Main::margin() : 0) + 5, 600 - 5 - back->height());
  pressButton(*back, [this] { onBackButtonTriggered(); });
  panel->addChild(back);
}

// Empty content hides the whole badge. The size is written at each call, so a cell that showed
// "MAX" at 17 does not keep that size for its next content; the leading is carried over from the
// existing format.
void Shop::setCounter(int index, const std::string& content, double size) {
  auto& badge = *cells_[index]->getChildByName("num");
  auto& count = dynamic_cast<engine::TextField&>(*static_cast<engine::Sprite&>(badge).getChildByName("num_txt"));
  engine::TextFormat format = count.format();
  format.size = size;
  count.setFormat(format);
  count.setText(content);
  badge.setVisible(!content.empty());
}

// A cooldown of 3 shows the lock with "3 turns" on its second line; 0 or less hides the lock and
// leaves the old text unread.
void Shop::showLock(engine::Sprite& lock, int cooldown) {
  lock.setVisible(cooldown > 0);
  if (cooldown > 0)
    dynamic_cast<engine::TextField&>(*lock.getChildByName("num_txt"))
        .setText("cooldown\n" + std::to_string(cooldown) + " turns");
}

// Records the item for later touches as well as drawing it. Column 1 and row 2 give x 236 and y
// 362.
void Shop::showCell(int index, const std::string& item, double column, double row) {
  zembra::Movie& cell = *cells_[index];
  cellItems_[index] = item;
  cell.goTo(iconFrame(item));
  cell.setPosition(kCellX + kColumn * column, kCellY + kRow * row);
  cell.setVisible(true);
}

void Shop::fillCells() {
  ShopItems& items = ui_.items();
  const bool battle = ui_.showingShopCat == "battle";
  // Started afresh for each page, as the adjustments would otherwise add up with every change of
  // category.
  ui_.adjustColorFilter = engine::ColorMatrixFilter{};
  // The hue is passed as a fraction of 180: about -0.22 for the battle page and -0.61 for the lab
  // page.
  ui_.adjustColorFilter.adjustSaturation(0.8).adjustHue((battle ? -40.0 : -110.0) / 180);
  art_->getChildByName("colorbg")->setFilters({ui_.adjustColorFilter});
  movieChild(*art_, battle ? "battle_btn" : "lab_btn").goTo("selected").stop();
  if (battle) {
    for (int i = 0; i < 6; ++i) {
      const ShopItem& item = items.at(kBattleCells[i]);
      // As 2 and 3 have no common factor, the two remainders give six different places: cells 0 to
      // 5 go to (0,0), (1,1), (0,2), (1,0), (0,1) and (1,2).
      showCell(i, kBattleCells[i], i % 2, i % 3);
      setCounter(i, item.num > 0 ? std::to_string(item.num) : "");
      showLock(static_cast<engine::Sprite&>(*cells_[i]->getChildByName("lock")), item.cooldown);
    }
    return;
  }
  for (const LabCell& lab : kLabCells) {
    const ShopItem& item = items.at(lab.item);
    showCell(lab.cell, lab.item, lab.column, lab.row);
    // The battle page may have left this lock showing, and lab items do not use it.
    static_cast<engine::Sprite&>(*cells_[lab.cell]->getChildByName("lock")).setVisible(false);
    // An upgrade at its highest level shows "MAX", one at level 2 shows "UP2", and one at level 0
    // has no badge.
    if (isUpgrade(lab.item)) {
      if (item.level >= item.maxlevel)
        setCounter(lab.cell, "MAX", 17);
      else
        setCounter(lab.cell, item.level > 0 ? "UP" + std::to_string(item.level) : "");
    } else if (lab.item == std::string("stimpack")) {
      // The stimpack counts its remaining duration rather than a stock: 1 reads "time", more read
      // "times", and 0 hides the badge.
      const std::string times = item.duration == 1 ? "1\ntime" : std::to_string(item.duration) + "\ntimes";
      setCounter(lab.cell, item.duration > 0 ? times : "", 16);
    } else {
      setCounter(lab.cell, item.num > 0 ? std::to_string(item.num) : "");
    }
  }
}

// With show false the other arguments are not read: the panel is hidden and the banner perhaps
// restored. When opening, the order matters: the gift comes before the money and stock are read,
// and the cells are cleared before they are filled.
void Shop::showShop(const std::string& category, bool show, const std::string& showItem, const std::string& tutorial) {
  Game& game = *Game::inst;
  ui_.showTutorialTip(false);
  if (!show) {
    panel->setVisible(false);
    const std::string& scene = game.currentShowingScene;
    const scenes::Scene* current = game.mCurrentScene.get();
    // The banner returns only on the three scenes named below, and only if no cup, gene or
    // character panel is open there; a scene pointer that is null counts as nothing open.
    bool banner = false;
    if (scene == "scenes::MapScene")
      banner = !(current && current->isCupPanelOpen());
    else if (scene == "scenes::WindowsScene")
      banner = !(current && (current->isGenesOpen() || current->isCharSelectOpen()));
    else if (scene == "scenes::WindowsModScene")
      banner = !(current && current->isGenesOpen());
    if (banner)
      game.doAds("bannerVisibleTrue");
    return;
  }
  game.doAds("bannerVisibleFalse");
  ShopItems& items = ui_.items();
  bool tutorialTip = false;
  // Ordinary calls pass "no" or an empty text, which match no row, so they give no gift and show
  // no tip.
  for (const TutorialMode& mode : kTutorialModes) {
    if (tutorial != mode.mode)
      continue;
    // The gift is handed over before the heal stock is tested and the money label is written, so
    // both reflect it.
    actions().giveTutorialGift(mode.flag, mode.coinsFromHeal * static_cast<int>(items.at("heal").cost), mode.batteries);
    const bool healInStock = mode.healInStockTipKey && items.at("heal").num > 0;
    ui_.showTutorialTip(true, text("tut_text"), text(healInStock ? mode.healInStockTipKey : mode.tipKey), 500, 315,
                        "bottom-right");
    tutorialTip = true;
  }
  if (game.currentShowingScene != kBattle)
    ui_.setCooldowns(-1, true);
  money_->setText(std::to_string(game.gameVars.money));
  // Done before fillCells, so that the page is drawn from items already matched to the selected
  // creature.
  if (const PlayableCreature* creature = selectedCreature())
    ItemActions::followSlots(items, *creature);

  for (const char* tab : {"battle_btn", "lab_btn"})
    movieChild(*art_, tab).goTo("idle").stop();
  info_->setVisible(false);
  // All six cells are reset because a page may fill fewer. Clearing the item names also keeps a
  // hidden cell from being marked as selected further down.
  for (int i = 0; i < 6; ++i) {
    cells_[i]->setVisible(false);
    movieChild(*cells_[i], "bg").goTo("idle");
    cellItems_[i].clear();
    auto& count = dynamic_cast<engine::TextField&>(
        *static_cast<engine::Sprite&>(*cells_[i]->getChildByName("num")).getChildByName("num_txt"));
    engine::TextFormat format = count.format();
    format.size = 25;
    format.leading = -2;
    count.setFormat(format);
  }
  zembra::Movie& noise = movieChild(movieChild(*art_, "monitor"), "noise");
  // A fade left from an earlier item would otherwise go on and, at its end, stop and hide the
  // noise of the fresh page.
  ui_.clock().juggler().removeTweens(&noise);
  noise.setVisible(true);
  noise.setAlpha(1);
  noise.play();

  ui_.showingShopCat = category == "default" || category.empty() ? "battle" : category;
  fillCells();
  // The panel goes above everything on the root object, the tutorial tip included, which is why
  // the tip is raised again just after.
  showOnTop(*panel);
  if (tutorialTip)
    ui_.raiseTutorialTip();
  panel->setVisible(true);

  // Both "no" and an empty text mean that no item is opened. An item absent from this page still
  // gets its info, but no cell is marked.
  if (showItem != "no" && !showItem.empty()) {
    for (int i = 0; i < 6; ++i)
      if (cellItems_[i] == showItem)
        movieChild(*cells_[i], "bg").goTo("selected");
    showItemInfo(showItem, iconFrame(showItem));
  }
}

// Replays the monitor's noise over the new picture, fills in the texts, and chooses the button
// from the item's kind, its stock or level, and whether a battle is on. All buttons and the lock
// are switched off first, so an item that matches no case is shown without a button.
void Shop::showItemInfo(const std::string& whatItem, const std::string& icon) {
  Game& game = *Game::inst;
  ShopItem& item = ui_.items().at(whatItem);
  zembra::Movie& noise = movieChild(movieChild(*art_, "monitor"), "noise");
  ui_.clock().juggler().removeTweens(&noise);
  noise.setVisible(true);
  noise.setAlpha(1);
  noise.play();
  engine::TweenProps fade;
  fade.alpha = 0;
  fade.transition = engine::transitions::easeOutBounce;
  zembra::Movie* noiseMovie = &noise;
  fade.onComplete = [noiseMovie] {
    noiseMovie->stop();
    noiseMovie->setVisible(false);
  };
  ui_.clock().tween(noise.shared_from_this(), 0.5, fade);

  infoIcon_->goTo(icon.empty() ? whatItem : icon);
  movieChild(*infoIcon_, "bg").goTo("idle");
  setFont(*name_, game.currentFontFamily);
  setFont(*desc_, game.currentFontFamily);
  name_->setText(text(item.name));
  desc_->setText(text(item.desc));
  // A cost of -1 marks an item without a price.
  const bool priced = item.cost != -1;
  // "cost:" with nothing after it would read as a price left out.
  costWord_->setVisible(priced);
  coin_->setVisible(priced);
  cost_->setVisible(priced);
  if (priced)
    cost_->setText(fmt::format("{}", item.cost));

  for (const char* button : {"use_btn", "buy_btn", "buyAndUse_btn"})
    info_->getChildByName(button)->setVisible(false);
  infoLock_->setVisible(false);
  // Puts back the place that an upgrade at its highest level moves to the coin's position.
  cost_->setX(kCostX);
  infoItem_ = whatItem;

  const bool battle = game.currentShowingScene == kBattle;
  const char* button = nullptr;
  // Outside a battle these items can only be bought. In battle a cooling item shows its lock and
  // no button; otherwise stock decides between using one and buying one for use at once.
  if (isBattleItem(whatItem)) {
    if (!battle)
      button = "buy_btn";
    else if (item.cooldown > 0)
      showLock(*infoLock_, item.cooldown);
    else
      button = item.num > 0 ? "use_btn" : "buyAndUse_btn";
  } else if (isUpgrade(whatItem)) {
    if (item.level >= item.maxlevel) {
      coin_->setVisible(false);
      cost_->setText("MAX LEVEL");
      cost_->setX(kCoinX);
    } else {
      // A slot bought during a battle takes effect there immediately, which buyItem handles in a
      // branch of its own.
      button = whatItem == "slot" && battle ? "buyAndUse_btn" : "buy_btn";
    }
  } else if (whatItem == "stimpack") {
    button = "buy_btn";
  } else if (item.num > 0) {
    button = "use_btn";
  }
  if (button)
    info_->getChildByName(button)->setVisible(true);
  info_->setVisible(true);
}

ItemActions Shop::actions() {
  return ItemActions(ui_.items(), Game::inst->gameVars, [] { Game::inst->writeSO(); });
}

// Without enough money nothing but the offer dialog follows. After any other outcome the shop ends
// in one of three ways: closed by a slot bought in battle, closed by using the item, or rebuilt
// with the same item open.
void Shop::buyItem(const std::string& whatItem, bool useAfter) {
  Game& game = *Game::inst;
  // Read before the purchase, so a change that buying makes to the item cannot affect the test
  // below.
  const bool priced = ui_.items().at(whatItem).cost != -1;
  if (actions().buy(whatItem, selectedCreature()) == ItemOutcome::NoMoney) {
    ui_.showYesNo(true, "nomoney", "showShopMoneyPack1");
    return;
  }
  // An item without a price skips the event, the coin sound and the money label.
  if (priced) {
    game.trackEvent("Shop", "Item", "Purchase " + whatItem);
    playSound("coin");
    money_->setText(std::to_string(game.gameVars.money));
    ui_.refreshUp();
  }
  if (whatItem == "energy" || whatItem == "stimpack")
    ui_.refreshUp();
  // Returns before the useAfter test, so the slot is handed to the scene a single time even from
  // the combined button.
  if (whatItem == "slot" && game.currentShowingScene == kBattle) {
    if (game.mCurrentScene)
      game.mCurrentScene->useShopItem("slot");
    showShop("", false, "", "");
    game.writeSO();
    return;
  }
  if (useAfter) {
    useItem(whatItem);
    return;
  }
  // Passing "no" as the tutorial keeps a purchase from running the gift and tip again.
  showShop(ui_.showingShopCat, true, whatItem, "no");
}

// The shop closes before the item takes effect, so the scene reacts without the window over it.
void Shop::useItem(const std::string& whatItem) {
  Game& game = *Game::inst;
  showShop("", false, "", "");
  playSound("use");
  // The callback holds whatItem by reference, so it must run before this method returns.
  actions().use(whatItem, [&game, &whatItem] {
    if (game.mCurrentScene)
      game.mCurrentScene->useShopItem(whatItem);
  });
  if (whatItem == "battery")
    ui_.refreshUp();
}

// Changing the page drops the chosen item and any tutorial tip.
void Shop::onShopCategoryButtonTriggered(const std::string& category) {
  playSound("click");
  showShop(category, true, "no", "no");
}

// Every cell is set back to idle first, so one cell at most is marked.
void Shop::onShopItemButtonTriggered(int cell) {
  for (const auto& each : cells_)
    movieChild(*each, "bg").goTo("idle");
  movieChild(*cells_[cell], "bg").goTo("selected");
  playSound("selectGene");
  showItemInfo(cellItems_[cell], iconFrame(cellItems_[cell]));
}

// This and the two handlers below rely on infoItem_, which showItemInfo sets before it makes a
// button visible.
void Shop::onBuyButtonTriggered() {
  buyItem(infoItem_, false);
}

void Shop::onBuyAndUseButtonTriggered() {
  buyItem(infoItem_, true);
}

void Shop::onUseButtonTriggered() {
  useItem(infoItem_);
}

// Goes through the closing branch of showShop, so the banner is restored where the scene allows
// it.
void Shop::onBackButtonTriggered() {
  showShop("", false, "", "");
}
