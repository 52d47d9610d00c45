#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace zembra {
class Movie;
}

class MovieCreator;

// The title screen's about page: the version line and three links to outside pages, over a modal plate.
class AboutPage {
public:
  explicit AboutPage(MovieCreator& movies);

  std::shared_ptr<engine::Sprite> panel;
  zembra::Movie& art() const { return *art_; }

  // Puts the page above everything, or removes it.
  void showAbout(bool show);

  void onAboutBackButtonTriggered();
  void onWumbButtonTriggered();
  void onKVXButtonTriggered();
  void onprivacyButtonTriggered();

private:
  // A browser that cannot be opened is only traced.
  static void openLink(const std::string& url);

  std::shared_ptr<zembra::Movie> art_;
};
