#pragma once

#include "model/ItemActions.h"

#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class Sprite;
class TextField;
} // namespace engine

namespace zembra {
class Movie;
}

class MovieCreator;
class Ui;

// The shop: the item table's battle items and lab upgrades on two categories, an info panel with the one action
// possible for the item chosen, purchases for coins and the use of battle items and batteries, and three
// tutorial modes that hand a small gift. Built once; opening and closing only change what it shows.
class Shop {
public:
  Shop(Ui& ui, MovieCreator& movies);

  std::shared_ptr<engine::Sprite> panel;
  zembra::Movie& art() const { return *art_; }

  void showShop(const std::string& category, bool show, const std::string& showItem, const std::string& tutorial);
  void showItemInfo(const std::string& whatItem, const std::string& icon = "");
  void buyItem(const std::string& whatItem, bool useAfter);
  void useItem(const std::string& whatItem);

  void onShopCategoryButtonTriggered(const std::string& category);
  void onShopItemButtonTriggered(int cell);
  void onBuyButtonTriggered();
  void onBuyAndUseButtonTriggered();
  void onUseButtonTriggered();
  void onBackButtonTriggered();

private:
  // The item rules over the overlay's table, priced by the upgrades' levels, and the record.
  ItemActions actions();
  void fillCells();
  void showCell(int index, const std::string& item, double column, double row);
  void setCounter(int index, const std::string& text, double size = 25);
  void showLock(engine::Sprite& lock, int cooldown);

  Ui& ui_;
  std::shared_ptr<zembra::Movie> art_;
  std::shared_ptr<zembra::Movie> cells_[6];
  // The item each cell shows, and the info panel's.
  std::string cellItems_[6];
  std::string infoItem_;
  std::shared_ptr<engine::Sprite> info_;
  std::shared_ptr<zembra::Movie> infoIcon_;
  std::shared_ptr<engine::TextField> name_;
  std::shared_ptr<engine::TextField> desc_;
  std::shared_ptr<engine::TextField> costWord_;
  std::shared_ptr<engine::DisplayObject> coin_;
  std::shared_ptr<engine::TextField> cost_;
  std::shared_ptr<engine::Sprite> infoLock_;
  std::shared_ptr<engine::TextField> money_;
};
