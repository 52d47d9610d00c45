#pragma once

#include "ui/DailyReward.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace zembra {
class Movie;
}

class MovieCreator;
class Ui;

// The daily reward window: the four days of the bonus chain with the day reached marked; two seconds after it
// opens the day's reward is credited and saved, whether or not the player ever taps, and explained in the
// tooltip; its collect button then closes it. Built anew at each showing.
class DailyRewardWindow {
public:
  DailyRewardWindow(Ui& ui, MovieCreator& movies, const DailyReward& obj);
  ~DailyRewardWindow();

  std::shared_ptr<engine::Sprite> window;

  // Credits day `no` (1 to 4) of the chain and shows it credited.
  void showCollectDay(int no, const DailyReward& obj);
  // The credit alone: the reward added to the record and saved. It also runs for a window replaced by a later
  // one before its two seconds were up, so no reward is lost.
  static void credit(Ui& ui, const DailyReward& obj);
  void onCollectDailyReward();

private:
  Ui& ui_;
  std::shared_ptr<zembra::Movie> art_;
  // Tells the delayed credit whether this window still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
