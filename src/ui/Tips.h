#pragma once

#include <memory>
#include <string>

namespace engine {
class DisplayObjectContainer;
class Sprite;
class TextField;
} // namespace engine

namespace zembra {
class Movie;
}

class MovieCreator;
class Ui;

// The two speech bubbles over the screens: the tooltip, which points at a spot, stays inside the screen and
// closes when tapped, and the tutorial tip, built anew at each showing and closed by whoever opened it. Neither
// has a modal plate.
class Tips {
public:
  Tips(Ui& ui, MovieCreator& movies);

  // The tooltip, built once.
  std::shared_ptr<engine::Sprite> tip;

  void showTip(bool show, const std::string& title, const std::string& txt, double x, double y, bool unSelectEnergyBtns,
               const std::string& arrowPosition, double scale);
  void showTutorialTip(bool show, const std::string& title, const std::string& txt, double x, double y,
                       const std::string& arrowPosition, engine::DisplayObjectContainer* customParent, double scaleXY);
  engine::DisplayObjectContainer* returnTutorialTipParent() const;
  // Puts a shown tutorial tip on top of its container again, above a panel laid there since.
  void raiseTutorialTip();

  void onTipTriggered();

private:
  Ui& ui_;
  MovieCreator& movies_;
  std::shared_ptr<zembra::Movie> bubble_;
  std::shared_ptr<engine::TextField> title_;
  std::shared_ptr<engine::TextField> text_;
};
