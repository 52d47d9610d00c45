/*
 * Keeps for the caller what a fight asks of its host: the last interstitial continuation, and the
 * result through an optional callback.
 */
#include "battle/HeadlessHost.h"

const ShopItems& HeadlessHost::startingItems() {
  static const ShopItems starting = startingShopItems();
  return starting;
}

void HeadlessHost::own(const std::map<std::string, int>& counts) {
  // at() throws for an id outside the table.
  for (const auto& [item, count] : counts)
    items.at(item).num = count;
}

void HeadlessHost::doAds(const std::string& what, const std::string& continuation) {
  if (what == "showInterstitial")
    pendingContinuation = continuation;
}

void HeadlessHost::bookFightResult(bool win) {
  if (onFightResult)
    onFightResult(win);
}
