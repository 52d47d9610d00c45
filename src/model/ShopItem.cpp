/*
 * Builds the shop's starting table from a constant list. Each row supplies an id, two prices, a
 * level cap and a title key, and startingShopItems copies them into a ShopItem; the fields a row
 * lacks keep ShopItem's zeros.
 */
#include "model/ShopItem.h"

namespace {

struct ItemRow {
  const char* id;
  double cost;
  double basicCost;
  int maxlevel;
  const char* name;
};

// The item table's start values, in table order.
constexpr ItemRow kItemRows[] = {
    {"def_buff", 160, 0, 0, "ui_defbuff"},
    {"heal", 150, 0, 0, "ui_heal"},
    {"cure", 130, 0, 0, "ui_cure"},
    {"curse", 200, 0, 0, "ui_curse"},
    {"bers_buff", 350, 0, 0, "ui_bersbuff"},
    {"spike_buff", 100, 0, 0, "ui_spikebuff"},
    {"random_skills", 350, 0, 0, "ui_random_skills"},
    {"slot", 2500, 2500, 3, "ui_slotrand"},
    {"energy", 2000, 2000, 5, "ui_moreenergy"},
    {"stimpack", 900, 0, 0, "ui_stimpack"},
    {"battery", -1, 0, 0, "ui_battery"},
};

} // namespace

ShopItems startingShopItems() {
  ShopItems items;
  for (const ItemRow& row : kItemRows) {
    ShopItem item;
    item.cost = row.cost;
    item.basicCost = row.basicCost;
    item.maxlevel = row.maxlevel;
    item.name = row.name;
    // Derived from the title key: "ui_heal" gives "ui_heal_desc", so renaming one renames the
    // other.
    item.desc = std::string(row.name) + "_desc";
    items.emplace(row.id, std::move(item));
  }
  return items;
}
