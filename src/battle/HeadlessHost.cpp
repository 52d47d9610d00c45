#include "battle/HeadlessHost.h"

#include <algorithm>

namespace {
template <typename Map> auto valueOr(const Map& map, const std::string& key, typename Map::mapped_type fallback) {
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}
} // namespace

void HeadlessHost::setCooldowns(int num, bool resetAll) {
  for (auto& [item, cooldown] : cooldowns)
    cooldown = resetAll ? 0 : std::max(0, cooldown + num);
}

int HeadlessHost::itemCost(const std::string& item) const {
  return valueOr(costs, item, 0);
}

int HeadlessHost::itemCount(const std::string& item) const {
  return valueOr(owned, item, 0);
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

bool HeadlessHost::canUse(const std::string& item) const {
  return itemCount(item) > 0 && valueOr(cooldowns, item, 0) == 0;
}

void HeadlessHost::use(const std::string& item) {
  --owned[item];
  cooldowns[item] = 5;
}
