#pragma once

#include "engine/platform/VideoAdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class MainLoop;

// A video network that reaches nothing: it records what it is asked and answers on a later turn of the loop as the
// script says. Unscripted, the device has no network.
class LocalVideoAdNetwork : public VideoAdNetwork {
public:
  explicit LocalVideoAdNetwork(MainLoop& loop) : loop_(loop) {}

  bool isAvailable = false;
  // Whether a rewarded play is ready, in any zone.
  bool fill = false;
  // A video shown pays its reward, or fails to.
  bool rewardGranted = true;
  const std::vector<std::string>& calls() const { return calls_; }

  bool available() const override { return isAvailable; }
  void configure(const std::string& version, const std::string& appId, const std::vector<std::string>& zones) override;
  bool rewardedAvailable(const std::string& zone) const override;
  void show(const std::string& zone) override;

private:
  MainLoop& loop_;
  std::vector<std::string> calls_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
