#pragma once

#include "engine/core/Random.h"
#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
class TextField;
} // namespace engine

namespace zembra {
class Movie;
}

class MovieCreator;
class Ui;

// The one modal message box: a question, and an action id that picks the icon, the buttons offered and what
// YES (or OK) does. Opening it again replaces what it shows.
class YesNoDialog {
public:
  YesNoDialog(Ui& ui, MovieCreator& movies);
  ~YesNoDialog();

  std::shared_ptr<engine::Sprite> panel;
  zembra::Movie& art() const { return *art_; }
  // The room name typed for a friend's private room.
  const std::string& roomName() const;

  void showYesNo(bool show, const std::string& question, const std::string& yesFunction, bool exactText);

  void onYesNoYESButtonTriggered();
  void onYesNoNOButtonTriggered();

private:
  void doYesNo();
  void focusInput(bool focus);
  void onTyped(const std::string& typed);

  Ui& ui_;
  std::shared_ptr<zembra::Movie> art_;
  std::shared_ptr<engine::TextField> question_;
  std::shared_ptr<engine::TextField> input_;
  // The room input's text is selected whole: the next typing replaces it.
  bool inputSelected_ = false;
  bool inputFocused_ = false;
  engine::ListenerKey typedKey_;
  engine::ListenerKey editKey_;
  // The digits of a proposed room name, drawn afresh in every run so that strangers are not proposed one room.
  engine::Random random_;
};
