/*
 * Builds a modal panel with a back button, three invisible link areas and two lines of text, and
 * opens an outside page when an area is tapped. The constructor only assembles the panel;
 * showAbout puts it on screen and takes it off again, so one page can be shown many times. The
 * link handlers all end in openLink, where a failure is traced and goes no further.
 */
#include "ui/AboutPage.h"

#include "engine/core/Trace.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "online/AppWarp.h"
#include "ui/Links.h"
#include "ui/PanelKit.h"
#include "zembra/display/Movie.h"

#include <stdexcept>

using namespace panelkit;

AboutPage::AboutPage(MovieCreator& movies) {
  panel = modalPanel(movies, "about_mc", 190, 70, art_);
  pressButton(movieChild(*art_, "btn"), [this] { onAboutBackButtonTriggered(); });
  struct Link {
    const char* name;
    double y;
    double height;
    void (AboutPage::*action)();
  };
  const Link links[] = {{"studio_link", 20, 200, &AboutPage::onWumbButtonTriggered},
                        {"product_link", 225, 43, &AboutPage::onKVXButtonTriggered},
                        {"privacy_link", 273, 30, &AboutPage::onprivacyButtonTriggered}};
  for (const Link& link : links) {
    auto area = touchArea(217, link.height);
    // The areas are children of the panel, not of the art, so the art's position is added by hand:
    // with the art at y 70, the privacy area starts at 70 + 273 = 343.
    area->setName(link.name);
    area->setPosition(art_->x() + 38, art_->y() + link.y);
    // The member pointer is copied into the handler because the links array is gone once the
    // constructor returns.
    pressArea(*area, [this, action = link.action] { (this->*action)(); });
    panel->addChild(area);
  }
  // Lies exactly over the privacy_link area; labels take no touches, so a tap on the words still
  // reaches the area.
  auto privacy = label({217, 30, Game::inst->currentFontFamily2, 20, "privacy policy"});
  privacy->setAlpha(0.65);
  privacy->setPosition(art_->x() + 38, art_->y() + 273);
  panel->addChild(privacy);
  auto version =
      label({200, 30, Game::inst->currentFontFamily2, 20,
             std::string("game version: ") + Game::gameVersion + "   mp version: " + Game::inst->appWarp._version});
  version->setName("version_txt");
  version->setAlpha(0.65);
  version->setAutoScale(true);
  panel->addChild(version);
}

void AboutPage::showAbout(bool show) {
  if (show)
    showOnTop(*panel);
  else
    panel->removeFromParent();
}

void AboutPage::onAboutBackButtonTriggered() {
  showAbout(false);
}

void AboutPage::openLink(const std::string& url) {
  try {
    // A false result is turned into an exception so that a refusal and a throw from the platform
    // end in the same trace.
    if (!engine::Engine::current()->services().platform.openUrl(url))
      throw std::runtime_error("cannot open " + url);
  } catch (const std::exception& e) {
    engine::trace(std::string("Error occurred! ") + e.what());
  }
}

void AboutPage::onWumbButtonTriggered() {
  openLink(links::studio);
}

void AboutPage::onKVXButtonTriggered() {
  openLink(links::game);
}

void AboutPage::onprivacyButtonTriggered() {
  openLink(links::privacy);
}
