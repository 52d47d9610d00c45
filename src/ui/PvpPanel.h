#pragma once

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

// The PvP panel, so far its art and the status line of the room search.
class PvpPanel {
public:
  explicit PvpPanel(MovieCreator& movies);

  std::shared_ptr<engine::Sprite> panel;
  zembra::Movie& art() const { return *art_; }

  // The status line for the status key `txt`; the empty text clears it. With showIfNotUpdated it changes only
  // while no status has been set since `updated` was cleared.
  void updatePvpText(bool& updated, const std::string& txt, bool showIfNotUpdated, const std::string& moreTxt);
  void setupLang(const std::string& font);

private:
  std::shared_ptr<zembra::Movie> art_;
  std::shared_ptr<engine::TextField> statusText_;
};
