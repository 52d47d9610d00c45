/*
 * Checks the shop from opening to closing: the items and buttons it offers, what a purchase or a
 * use does to coins, stock, upgrades and the save record, and where its pictures and prices stand.
 * A typical test sets the game variables and the item table by hand, shows the shop on a category
 * and an item, taps a button and reads both the panel and the model. Fake scenes note the calls
 * made on them. The offer depends on the current scene, so enter() comes before showShop().
 */
#include "OverlayTesting.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/MobileAdsAndInapps.h"
#include "zembra/display/Movie.h"

namespace {

class Shop : public OverlayTest {
protected:
  engine::Sprite& shop() const { return *ui()._shop_mc; }
  std::string shown(std::string_view path) const { return text(shop(), path); }
  bool offered(const char* button) const { return visible(shop(), std::string("itemInfo/") + button); }
  PlayableCreature& creature() const {
    // The cast to a reference throws if the selected character is not a playable creature, so a
    // wrong set-up fails at once.
    return dynamic_cast<PlayableCreature&>(*game().creaturesManager->getInst(game().selectedChar));
  }
  // Reads the record as last flushed and not the live table, so it proves that something was
  // written. The number is the level for an upgrade such as "energy" or "slot" and the stock for
  // an item such as "heal"; an id not in the record throws.
  int savedItem(const char* id) const { return record().at("shopItems").at(id).get<int>(); }
};

TEST_F(Shop, OpensOnTheBattleItemsWithNothingShown) {
  ui().showShop();
  EXPECT_TRUE(shop().visible());
  EXPECT_TRUE(onTop(shop()));
  EXPECT_EQ(ui().showingShopCat, "battle");
  EXPECT_FALSE(visible(shop(), "itemInfo"));
  EXPECT_EQ(dynamic_cast<zembra::Movie&>(part(shop(), "battle_btn")).frame(), 1) << "selected";
  // Top row def_buff and curse, middle bers_buff and heal, bottom cure and random_skills.
  struct Cell {
    const char* name;
    double x, y;
  };
  // Columns lie 156 apart and rows 130. The cell numbers do not run in reading order: it0 and it3
  // share the top row.
  const Cell cells[] = {{"it0", 80, 102},  {"it3", 236, 102}, {"it4", 80, 232},
                        {"it1", 236, 232}, {"it2", 80, 362},  {"it5", 236, 362}};
  for (const Cell& cell : cells) {
    EXPECT_TRUE(visible(shop(), cell.name)) << cell.name;
    EXPECT_EQ(part(shop(), cell.name).x(), cell.x) << cell.name;
    EXPECT_EQ(part(shop(), cell.name).y(), cell.y) << cell.name;
  }
  EXPECT_EQ(game().ads().adCommands().back(), "bannerVisibleFalse");
}

TEST_F(Shop, TheBatteryAreaOfTheTopBarIsNotNeededToShowTheBatteryOnTheLabCategory) {
  enter("scenes::MapScene");
  ui().showShop("lab", true, "battery");
  EXPECT_EQ(ui().showingShopCat, "lab");
  // The lab category has four items, in cells it1 to it4, so the first and the last cell of the
  // grid have to be hidden.
  EXPECT_FALSE(visible(shop(), "it0"));
  EXPECT_FALSE(visible(shop(), "it5"));
  EXPECT_EQ(dynamic_cast<zembra::Movie&>(part(shop(), "it4/bg")).frame(), 1) << "selected";
  EXPECT_TRUE(visible(shop(), "itemInfo"));
  EXPECT_FALSE(visible(shop(), "itemInfo/cost_txt")) << "a battery has no price";
  EXPECT_FALSE(visible(shop(), "itemInfo/cost_word")) << "nor the word before one";
  EXPECT_FALSE(offered("use_btn")) << "and no button while none is left";
}

TEST_F(Shop, TheEnergyUpgradeBoughtOnTheMapRaisesTheMaximumAndSavesAtOnce) {
  FakeScene& map = enter("scenes::MapScene");
  // Exactly the price of the first level, so the purchase has to leave 0 and not be refused.
  game().gameVars.money = 2000;
  ui().showShop("lab");
  tap("shop_mc/it2");
  EXPECT_EQ(shown("itemInfo/cost_txt"), "2000");
  ASSERT_TRUE(offered("buy_btn"));
  tap("shop_mc/buy_btn");
  EXPECT_EQ(game().gameVars.energyMax, 120);
  EXPECT_EQ(ui()._items.at("energy").level, 1);
  EXPECT_EQ(game().gameVars.money, 0) << "exactly enough coins is enough";
  // No full save is called in this test, so the purchase itself has to have written the record.
  EXPECT_EQ(savedItem("energy"), 1);
  EXPECT_EQ(record().at("gameVars").at("energyMax").get<int>(), 120);
  EXPECT_EQ(headlessPlatform().analytics().events().back(),
            (engine::AnalyticsEvent{"Shop", "Item", std::string("Purchase energy")}));
  // The fake scene counts each refresh of the top bar; one is needed and more do no harm.
  EXPECT_GE(map.updateUps, 1);
  // An upgrade costs its basic price times (1 + level / 2): 2000 at level 0, 2000 x 1.5 = 3000 at
  // level 1.
  EXPECT_EQ(shown("itemInfo/cost_txt"), "3000") << "the next level costs half the basic price more";
  EXPECT_EQ(shown("it2/num/num_txt"), "UP1");
}

TEST_F(Shop, TooFewCoinsOpenTheShortageDialogAboveTheShopAndChangeNothing) {
  game().gameVars.money = 159;
  ui().showShop("battle", true, "def_buff");
  tap("shop_mc/buy_btn");
  EXPECT_EQ(ui()._yesFunction, "showShopMoneyPack1");
  EXPECT_TRUE(onTop(*ui()._yes_no_mc));
  EXPECT_TRUE(shop().visible());
  // Neither coins nor stock may move, so the shortage has to be noticed before anything is taken.
  EXPECT_EQ(game().gameVars.money, 159);
  EXPECT_EQ(ui()._items.at("def_buff").num, 0);
}

TEST_F(Shop, ABattleItemBoughtAndUsedInTheFightCoolsDownForFiveTurns) {
  FakeScene& battle = enter("scenes::BattleScene");
  // Just the price of one heal. None is in stock, so the button offered is the one that buys and
  // uses in a single tap, and the stock is back at 0 afterwards.
  game().gameVars.money = 150;
  ui().setCooldowns(-1, true);
  ui().showShop("battle", true, "heal", "no");
  ASSERT_TRUE(offered("buyAndUse_btn"));
  tap("shop_mc/buyAndUse_btn");
  // A reference into the item table, so the checks further down see each later change of the
  // cooldown.
  const ShopItem& heal = ui()._items.at("heal");
  EXPECT_EQ(heal.num, 0);
  EXPECT_EQ(heal.cooldown, 5);
  EXPECT_EQ(battle.usedItems, std::vector<std::string>{"heal"});
  EXPECT_FALSE(shop().visible()) << "a use closes the shop";
  EXPECT_EQ(game().gameVars.money, 0);
  EXPECT_EQ(savedItem("heal"), 0);

  ui().showShop("battle", true, "heal");
  EXPECT_TRUE(visible(shop(), "it1/lock"));
  EXPECT_EQ(shown("it1/lock/num_txt"), "cooldown\n5 turns");
  // While the item cools down, none of the three buttons may show, whatever the stock or the
  // coins.
  EXPECT_FALSE(offered("use_btn") || offered("buyAndUse_btn") || offered("buy_btn"));
  // Three turns take the cooldown from 5 to 2. Of the three after that, the last would reach -1,
  // which proves the stop at 0.
  for (int turn = 0; turn < 3; ++turn)
    ui().setCooldowns(-1);
  EXPECT_EQ(heal.cooldown, 2);
  ui().setCooldowns(-1);
  ui().setCooldowns(-1);
  ui().setCooldowns(-1);
  EXPECT_EQ(heal.cooldown, 0) << "a cooldown at 0 stays there";

  // The cooldown has run out by now, so it is set again to give the reset something to clear.
  ui()._items.at("heal").cooldown = 3;
  enter("scenes::MapScene");
  ui().showShop("battle");
  EXPECT_EQ(heal.cooldown, 0) << "opening the shop outside the battle resets the cooldowns";
  EXPECT_FALSE(visible(shop(), "it1/lock"));
}

TEST_F(Shop, TheSlotUpgradeFollowsTheSelectedCreaturesSlots) {
  struct Case {
    int slots;
    const char* counter; // empty: hidden
    const char* price;
    const char* button; // null: none
  };
  // The level is the creature's slots less 3 and the price 2500 x (1 + level / 2): four slots give
  // level 1 and 3750, five give level 2 and 5000. Six slots are the top, where words replace the
  // price and the coin and buttons go.
  const Case cases[] = {{3, "", "2500", "buy_btn"},
                        {4, "UP1", "3750", "buy_btn"},
                        {5, "UP2", "5000", "buy_btn"},
                        {6, "MAX", "MAX LEVEL", nullptr}};
  for (const Case& c : cases) {
    // Only the creature is changed; showing the shop has to bring the item's level into line with
    // it.
    creature().skillSlots = c.slots;
    ui().showShop("lab", true, "slot");
    EXPECT_EQ(ui()._items.at("slot").level, c.slots - 3);
    EXPECT_EQ(visible(shop(), "it1/num"), *c.counter != 0) << c.slots;
    if (*c.counter) {
      EXPECT_EQ(shown("it1/num/num_txt"), c.counter) << c.slots;
    }
    EXPECT_EQ(shown("itemInfo/cost_txt"), c.price) << c.slots;
    EXPECT_EQ(visible(shop(), "itemInfo/cost4_mc"), c.button != nullptr) << c.slots;
    // The null test comes first because a std::string must not be built from a null pointer.
    for (const char* button : {"use_btn", "buy_btn", "buyAndUse_btn"})
      EXPECT_EQ(offered(button), c.button && std::string(c.button) == button) << c.slots << " " << button;
    EXPECT_EQ(dynamic_cast<zembra::Movie&>(part(shop(), "itemInfo/itemIcons")).frame(), 7) << "the stimpack picture";
  }
  // The level is changed in the table without showing the shop again, so items() has to work out
  // the price itself: 2500 x (1 + 2 / 2) = 5000.
  ui()._items.at("slot").level = 2;
  EXPECT_EQ(ui().items().at("slot").cost, 2500 * 2) << "the price read elsewhere follows the level too";
}

TEST_F(Shop, TheSlotBoughtInTheFightReDealsTheBarAndClosesTheShop) {
  FakeScene& battle = enter("scenes::BattleScene");
  game().gameVars.money = 2500;
  ui().showShop("lab", true, "slot", "slot");
  // Opening the shop in this mode already marks the tutorial as done, before anything is bought.
  EXPECT_TRUE(game().gameVars.tutorial.slot);
  tap("shop_mc/buyAndUse_btn");
  EXPECT_EQ(creature().skillSlots, 4);
  // The scene is told the item's id and is left to deal the bar again; the fake one just notes the
  // call.
  EXPECT_EQ(battle.usedItems, std::vector<std::string>{"slot"});
  EXPECT_FALSE(shop().visible());
  // Four slots are saved as level 1.
  EXPECT_EQ(savedItem("slot"), 1);
}

TEST_F(Shop, TutorialModesGiveTheirGiftOnceAndPointWithATipAboveTheShop) {
  enter("scenes::BattleScene");
  // Starting from nothing shows the gift's exact size: 150 coins, the price of one heal, which is
  // what lets the buy-and-use button appear.
  game().gameVars.money = 0;
  ui().showShop("battle", true, "heal", "firstShop");
  EXPECT_EQ(game().gameVars.money, 150);
  EXPECT_TRUE(game().gameVars.tutorial.firstShop);
  EXPECT_TRUE(offered("buyAndUse_btn"));
  ASSERT_TRUE(ui()._tutorial_tip_mc);
  EXPECT_TRUE(onTop(*ui()._tutorial_tip_mc));
  // Closing the shop has to take its tip away too, or the tip would be left pointing at nothing.
  tap("shop_mc/shopBackBtn");
  EXPECT_FALSE(shop().visible());
  EXPECT_FALSE(ui().showingTutorialTip);
}

// The first-shop tip names the button the heal's info shows: BUY & USE with none in stock, USE with one.
TEST_F(Shop, TheFirstShopTipNamesTheButtonThatShows) {
  struct Case {
    int heals;
    const char* button;
    const char* tip;
  };
  const Case cases[] = {{0, "buyAndUse_btn", "Tap buy and use: healing restores your life at once."},
                        {1, "use_btn", "Tap use: healing restores your life at once."}};
  for (const Case& c : cases) {
    enter("scenes::BattleScene");
    // The first round sets this flag, so it is cleared to let each round count as a first visit
    // with its tip.
    game().gameVars.tutorial.firstShop = false;
    ui()._items.at("heal").num = c.heals;
    ui().showShop("battle", true, "heal", "firstShop");
    EXPECT_TRUE(offered(c.button)) << c.heals;
    ASSERT_TRUE(ui()._tutorial_tip_mc);
    EXPECT_EQ(text(*ui()._tutorial_tip_mc, "txt_txt"), c.tip) << c.heals;
    ui().showShop("", false);
  }
}

TEST_F(Shop, StimpackAndBatteryCountersAndTheBatterysUse) {
  FakeScene& lab = enter("scenes::WindowsScene");
  game().gameVars.money = 900;
  game().gameVars.energy = 95;
  ui().showShop("lab", true, "stimpack");
  tap("shop_mc/buy_btn");
  EXPECT_EQ(ui()._items.at("stimpack").duration, 10);
  EXPECT_EQ(shown("it3/num/num_txt"), "10\ntimes");
  // One use left checks the singular "time" against the plural above. The counter is redrawn when
  // the shop is shown again, even though the battery is the item chosen then.
  ui()._items.at("stimpack").duration = 1;
  ui()._items.at("battery").num = 1;
  ui().showShop("lab", true, "battery");
  EXPECT_EQ(shown("it3/num/num_txt"), "1\ntime");
  EXPECT_EQ(shown("it4/num/num_txt"), "1");
  // The battery adds 100: 95 + 100 = 195, with no cut at the maximum.
  tap("shop_mc/use_btn");
  EXPECT_EQ(game().gameVars.energy, 195) << "a battery passes the maximum";
  EXPECT_EQ(ui()._items.at("battery").num, 0);
  EXPECT_EQ(record().at("gameVars").at("energy").get<int>(), 195);
  EXPECT_GE(lab.updateUps, 1);
  EXPECT_EQ(game().ads().adCommands().back(), "bannerVisibleTrue") << "the lab with no window open";
}

// The price reads as one row, "cost:" then the coin then the figure, each clear of the next.
TEST_F(Shop, TheCostRowReadsCostCoinAndPriceInOrder) {
  enter("scenes::MapScene");
  ui().showShop("lab", true, "battery");
  ui().showShop("battle", true, "heal");
  auto& word = dynamic_cast<engine::TextField&>(part(shop(), "itemInfo/cost_word"));
  ASSERT_EQ(word.text(), "cost:");
  EXPECT_TRUE(word.visible()) << "back with a price after the battery's info";
  auto& price = dynamic_cast<engine::TextField&>(part(shop(), "itemInfo/cost_txt"));
  ASSERT_EQ(price.text(), "150");
  engine::DisplayObject& info = part(shop(), "itemInfo");
  // Text bounds are relative to their own field, so the field's position is added below. The
  // coin's bounds are asked for in the space of itemInfo, where both fields stand, which makes the
  // three comparable.
  const engine::Rectangle wordBox = word.textBounds();
  const engine::Rectangle coin = part(shop(), "itemInfo/cost4_mc").getBounds(&info);
  const engine::Rectangle priceBox = price.textBounds();
  const double wordRight = word.x() + wordBox.x + wordBox.width;
  const double priceLeft = price.x() + priceBox.x;
  EXPECT_LE(wordRight, coin.x) << "the word ends before the coin";
  EXPECT_LE(coin.x + coin.width, priceLeft) << "the coin ends before the figure";
  EXPECT_LT(priceLeft - (coin.x + coin.width), 12) << "the figure stands beside its coin";
  // The coin's middle is the line of the row; the middle of each text may lie up to 4 away from
  // it.
  const double row = coin.y + coin.height / 2;
  for (const engine::TextField* field : {&word, &price}) {
    const engine::Rectangle box = field->textBounds();
    EXPECT_NEAR(field->y() + box.y + box.height / 2, row, 4) << field->text() << " on the coin's row";
  }
}

// The chosen item shows large on the monitor's screen; once the snow has faded nothing lies over it.
TEST_F(Shop, TheMonitorShowsTheChosenItemOnceTheSnowFades) {
  enter("scenes::BattleScene");
  ui().showShop("battle");
  EXPECT_TRUE(visible(shop(), "monitor/noise")) << "snow while nothing is chosen";
  tap("shop_mc/it1");
  // Long enough for the snow to fade after an item is chosen.
  frames(0.6);
  EXPECT_FALSE(visible(shop(), "monitor/noise"));
  // The screen's frame is measured in the shop's own space, as are the picture and the lock below,
  // so their edges compare directly.
  const engine::Rectangle screen = part(shop(), "monitor/frame").getBounds(&shop());
  ui()._items.at("heal").cooldown = 3;
  // Tapping the chosen item again redraws its info, which brings up the lock for the cooldown just
  // set.
  tap("shop_mc/it1");
  frames(0.6);
  ASSERT_TRUE(visible(shop(), "itemInfo/lock")) << "a cooldown shows its lock";
  for (const char* path : {"itemInfo/itemIcons", "itemInfo/lock"}) {
    const engine::Rectangle box = part(shop(), path).getBounds(&shop());
    EXPECT_GE(box.x, screen.x) << path;
    EXPECT_GE(box.y, screen.y) << path;
    EXPECT_LE(box.x + box.width, screen.x + screen.width) << path;
    EXPECT_LE(box.y + box.height, screen.y + screen.height) << path;
  }
}

TEST_F(Shop, ClosingGivesTheBannerBackWhereNothingElseHidesIt) {
  struct Case {
    const char* scene;
    bool tornOpen, genesOpen;
    bool banner;
  };
  // The map gives the banner back when nothing is open on it, but not while its cup panel is; the
  // lab with its genes open keeps it hidden too. In the battle it stays hidden even with no panel
  // open.
  const Case cases[] = {{"scenes::MapScene", false, false, true},
                        {"scenes::MapScene", true, false, false},
                        {"scenes::WindowsScene", false, true, false},
                        {"scenes::WindowsModScene", false, false, true},
                        {"scenes::BattleScene", false, false, false}};
  for (const Case& c : cases) {
    FakeScene& scene = enter(c.scene);
    // The fake scene answers from these flags when asked whether its panels are open, so they are
    // set before the shop opens and closes.
    scene.tornOpen = c.tornOpen;
    scene.genesOpen = c.genesOpen;
    ui().showShop();
    ui().showShop("", false);
    EXPECT_EQ(game().ads().bannerVisible(), c.banner) << c.scene;
  }
}

} // namespace
