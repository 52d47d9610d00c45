#include "battle/HeadlessHost.h"

namespace {
template <typename Map> auto valueOr(const Map& map, const std::string& key, typename Map::mapped_type fallback) {
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}
} // namespace

void HeadlessHost::setCooldowns(int num, bool resetAll) {
  ItemActions::setCooldowns(items, num, resetAll);
}

int HeadlessHost::itemCost(const std::string& item) const {
  return ItemActions::price(items, item);
}

int HeadlessHost::itemCount(const std::string& item) const {
  const auto found = items.find(item);
  return found == items.end() ? 0 : found->second.num;
}

void HeadlessHost::own(const std::map<std::string, int>& counts) {
  for (const auto& [item, count] : counts)
    items.at(item).num = count;
}

bool HeadlessHost::tutorialFlag(const std::string& name) const {
  return valueOr(flags, name, false);
}

int HeadlessHost::tutorialCount(const std::string& name) const {
  return valueOr(counts, name, 0);
}

void HeadlessHost::doAds(const std::string& what, const std::string& continuation) {
  if (what == "showInterstitial")
    pendingContinuation = continuation;
}

void HeadlessHost::bookFightResult(bool win) {
  if (onFightResult)
    onFightResult(win);
}
