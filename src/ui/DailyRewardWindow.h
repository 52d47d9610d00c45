#pragma once

#include "model/DailyReward.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace zembra {
class Movie;
}

class MovieCreator;
class Ui;

// The daily reward window: the four days of the bonus chain with the day reached marked. The day's reward is
// credited and saved as it opens, whether or not the player ever taps; two seconds later the day is shown
// credited and explained in the tooltip, and its collect button then closes it. Built anew at each showing.
class DailyRewardWindow {
public:
  DailyRewardWindow(Ui& ui, MovieCreator& movies, const DailyReward& obj);
  ~DailyRewardWindow();

  std::shared_ptr<engine::Sprite> window;

  // Shows day `no` (1 to 4) of the chain credited.
  void showCollectDay(int no, const DailyReward& obj);
  void onCollectDailyReward();

private:
  Ui& ui_;
  std::shared_ptr<zembra::Movie> art_;
  // Tells the delayed credit whether this window still exists.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
