#include "ui/PvpPanel.h"

#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "model/Utf8.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/AppWarp.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <exception>
#include <random>

using namespace panelkit;

namespace {

// The PvP link's search states, which a private-room search shows as the room's name.
constexpr const char* kSearchStates[] = {"searchingPvp", "connected", "joining", "searching", "opponentFound"};

constexpr std::size_t kNicknameLength = 15;
constexpr std::size_t kRoomIdLength = 6;

PlayableCreature& selectedCreature() {
  return static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(Game::inst->selectedChar));
}

// The creature's generated name as the nickname field shows it.
std::string creatureNickname() {
  return utf8::firstCharacters(selectedCreature().getCreatureName(), kNicknameLength);
}

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// Players meet only within their level's band.
int levelBand(int level) {
  if (level <= 8)
    return level;
  if (level >= 15)
    return 15;
  return level - (level % 2 == 0 ? 1 : 0);
}

} // namespace

PvpPanel::PvpPanel(Ui& ui, MovieCreator& movies) : ui_(ui), random_(std::random_device{}()) {
  panel = modalPanel(movies, "pvp_mc", 190, 70, art_);
  panel->setVisible(false);
  const std::string& font = Game::inst->currentFontFamily;

  auto nicknameLabel = label(110, 30, font, 16, "Nickname:");
  nicknameLabel->setPosition(30, 60);
  art_->addChild(nicknameLabel);
  nickname_ = label(240, 30, font, 16);
  engine::TextFormat format = nickname_->format();
  format.hAlign = engine::HAlign::Left;
  nickname_->setFormat(format);
  nickname_->setAutoScale(true);
  nickname_->setName("input_txt");
  nickname_->setPosition(150, 60);
  art_->addChild(nickname_);

  statusText_ = label(380, 40, font, 16);
  statusText_->setName("txt");
  statusText_->setAutoScale(true);
  statusText_->setWordWrap(false);
  statusText_->setPosition(20, 320);
  art_->addChild(statusText_);

  // The random search comes with the rest of the panel; its button only shows where it will be.
  movieChild(*art_, "search").goTo("default").stop();
  movieChild(*art_, "loading").setVisible(false);
  movieChild(*art_, "cancel").setVisible(false);
  pressButton(movieChild(*art_, "cancel"), [this] { onPvpCancelButtonTriggered(); });
  pressButton(movieChild(*art_, "back"), [this] { onPvpBackButtonTriggered(); });

  auto challenge = movies.createMovie("menu_about_btn_1");
  challenge->setName("challenge_btn");
  challenge->setPosition(240, 130);
  const engine::Rectangle box = challenge->getBounds(challenge.get());
  challenge->addChild(CustomCaption::create(10, 10, box.width - 20, box.height - 20, "challenge friend", "pink"));
  pressButton(*challenge, [this] { onChallengeFriendButtonTriggered(); });
  art_->addChild(challenge);
}

void PvpPanel::setupLang(const std::string& font) {
  setFont(*statusText_, font);
}

void PvpPanel::showPvp(bool show) {
  if (!show) {
    panel->setVisible(false);
    panel->removeFromParent();
    return;
  }
  ui_.showTutorialTip(false);
  showSearching(false);
  const std::string& nickname = Game::inst->gameVars.multiplayer.nickname;
  nickname_->setText(nickname == "default" ? creatureNickname() : nickname);
  panel->setVisible(true);
  showOnTop(*panel);
}

void PvpPanel::showSearching(bool searching) {
  movieChild(*art_, "loading").setVisible(searching);
  movieChild(*art_, "search").setVisible(!searching);
  movieChild(*art_, "cancel").setVisible(searching);
}

void PvpPanel::applyNickname() {
  std::string& nickname = Game::inst->gameVars.multiplayer.nickname;
  const std::string creatureName = creatureNickname();
  const std::string typed = nickname_->text();
  if (blank(typed)) {
    nickname = "default";
    nickname_->setText(creatureName);
  } else if (typed != creatureName) {
    nickname = typed;
  }
}

void PvpPanel::gameExited() {
  try {
    Game::inst->appWarp.endGame();
  } catch (const std::exception&) {
    // Nothing was connected yet.
  }
}

void PvpPanel::connectToAppWarp(const std::string& exactRoomId) {
  AppWarp& link = Game::inst->appWarp;
  link._lvlRange = levelBand(selectedCreature().level);
  link.exactRoomId = exactRoomId;
  ui_.updatePvpText("searchingPvp");
  link.connect([](int code, const std::string& userName) { Game::inst->Connected(code, userName); });
}

void PvpPanel::onChallengeFriendButtonTriggered() {
  gameExited();
  ui_.showYesNo(true, "Type the name of private room to join or create:", "challengeFriend", true);
}

void PvpPanel::challengeFriend(const std::string& roomName) {
  applyNickname();
  std::string roomId = blank(roomName) ? proposedRoomName(random_) : roomName;
  // Typed spaces count as characters of the name.
  while (utf8::characters(roomId) < kRoomIdLength)
    roomId += roomDigit(random_);
  showSearching(true);
  gameExited();
  connectToAppWarp(roomId);
}

void PvpPanel::onPvpCancelButtonTriggered() {
  showSearching(false);
  ui_.updatePvpText("");
  gameExited();
}

void PvpPanel::onPvpBackButtonTriggered() {
  gameExited();
  showPvp(false);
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
