/*
 * Logs requests and plays a pretend video: show goes no further than the log unless isAvailable
 * and fill are both set, otherwise one later loop turn emits started, finished and reward in that
 * order.
 */
#include "engine/platform/LocalVideoAdNetwork.h"

#include "engine/core/MainLoop.h"

namespace engine {

void LocalVideoAdNetwork::configure(const std::string& version, const std::string&, const std::vector<std::string>&) {
  calls_.push_back("configure " + version);
}

bool LocalVideoAdNetwork::rewardedAvailable(const std::string&) const {
  return isAvailable && fill;
}

void LocalVideoAdNetwork::show(const std::string& zone) {
  calls_.push_back("show");
  if (!rewardedAvailable(zone))
    return;
  // The grant is fixed at the call, and the weak reference lets the turn do nothing if the network
  // is gone.
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), granted = rewardGranted] {
    if (alive.expired())
      return;
    started.emit();
    finished.emit(true);
    reward.emit(granted, "energy");
  });
}

} // namespace engine
