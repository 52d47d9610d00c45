#include "ui/PvpPanel.h"

#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "online/AppWarp.h"
#include "ui/PanelKit.h"
#include "zembra/display/Movie.h"

using namespace panelkit;

namespace {
// The PvP link's search states, which a private-room search shows as the room's name.
constexpr const char* kSearchStates[] = {"searchingPvp", "connected", "joining", "searching", "opponentFound"};
} // namespace

PvpPanel::PvpPanel(MovieCreator& movies) {
  panel = modalPanel(movies, "pvp_mc", 190, 70, art_);
  statusText_ = label(380, 40, Game::inst->currentFontFamily, 18);
  statusText_->setName("txt");
  statusText_->setPosition(20, 320);
  art_->addChild(statusText_);
}

void PvpPanel::setupLang(const std::string& font) {
  setFont(*statusText_, font);
}

void PvpPanel::updatePvpText(bool& updated, const std::string& txt, bool showIfNotUpdated, const std::string& moreTxt) {
  if (showIfNotUpdated && updated)
    return;
  updated = true;
  if (txt.empty()) {
    statusText_->setText("");
    return;
  }
  const std::string& room = Game::inst->appWarp.exactRoomId;
  if (room.empty()) {
    statusText_->setText(text(txt));
    return;
  }
  for (const char* state : kSearchStates)
    if (txt == state) {
      statusText_->setText("SEARCHING PRIVATE ROOM: " + room);
      return;
    }
  statusText_->setText(text(txt) + " " + moreTxt);
}
