#pragma once

#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace engine {

// The second ad network, of rewarded videos by zone. Reports arrive through the signals on the main loop's thread.
class VideoAdNetwork {
public:
  virtual ~VideoAdNetwork() = default;

  Signal<> started;
  // Whether the video played through.
  Signal<bool> finished;
  // Whether the reward was granted, and the reward's name.
  Signal<bool, std::string> reward;
  Signal<std::string, bool> availabilityChanged;

  virtual bool available() const = 0;
  virtual void configure(const std::string& version, const std::string& appId,
                         const std::vector<std::string>& zones) = 0;
  virtual bool rewardedAvailable(const std::string& zone) const = 0;
  virtual void show(const std::string& zone) = 0;
};

} // namespace engine
