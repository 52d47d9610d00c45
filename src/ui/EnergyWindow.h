#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace zembra {
class Movie;
}

class MovieCreator;

// The window that offers 15 energy for a video of the second video-ad network when a fight start lacks energy.
// Built anew at each showing; the video and the close button both close it.
class EnergyWindow {
public:
  explicit EnergyWindow(MovieCreator& movies);
  ~EnergyWindow();

  std::shared_ptr<engine::Sprite> window;

  void onGoGetEnergy();
  void onCloseEnergyWindow();

private:
  std::shared_ptr<zembra::Movie> art_;
};
