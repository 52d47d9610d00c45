/*
 * Drives the search for an online opponent and the record shown beside it. Opening the panel
 * redraws it from the stored multiplayer figures, applies the level gate and, if that is passed,
 * plays the win streak. The random and the private search share one path: keep the nickname, show
 * the searching look, leave the former match with gameExited, then connect through the same
 * PvpMatch. Status keys come in through updatePvpText, which words them differently while a
 * private room is set. Animations and delayed steps are scheduled on the clock of the Ui.
 */
#include "ui/PvpPanel.h"

#include "engine/anim/Transitions.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/PvpStreak.h"
#include "model/Utf8.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/AppWarp.h"
#include "online/PvpMatch.h"
#include "scenes/Scene.h"
#include "ui/PanelKit.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <random>

using namespace panelkit;

namespace {

// The PvP link's search states, which a private-room search shows as the room's name.
constexpr const char* kSearchStates[] = {"searchingPvp", "connected", "joining", "searching", "opponentFound"};

constexpr std::size_t kNicknameLength = 15;
constexpr std::size_t kRoomIdLength = 6;
// The random search's gate and price of entry; the fight itself takes its own energy when it starts.
constexpr std::int32_t kSearchLevel = 5;
constexpr std::int32_t kSearchEnergy = 15;
constexpr const char* kReconnecting = "reconnecting_mc";

// Needs a creature manager and a playable creature under selectedChar: neither the pointer nor the
// cast is checked here.
PlayableCreature& selectedCreature() {
  return static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(Game::inst->selectedChar));
}

// The creature's generated name as the nickname field shows it.
std::string creatureNickname() {
  // Cut to 15 characters, counted by the UTF-8 helper, so applyNickname must compare against this
  // shortened form and not the full name.
  return utf8::firstCharacters(selectedCreature().getCreatureName(), kNicknameLength);
}

// An empty string counts as blank too, since the search then finds no character at all.
bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

} // namespace

PvpPanel::PvpPanel(Ui& ui, MovieCreator& movies) : ui_(ui), movies_(movies), random_(std::random_device{}()) {
  panel = modalPanel(movies, "pvp_mc", 190, 70, art_);
  panel->setVisible(false);
  const std::string& font = Game::inst->currentFontFamily;

  auto nicknameLabel = label({110, 30, font, 16, "Nickname:"});
  nicknameLabel->setPosition(30, 60);
  art_->addChild(nicknameLabel);
  nickname_ = label({240, 30, font, 16});
  engine::TextFormat format = nickname_->format();
  format.hAlign = engine::HAlign::Left;
  nickname_->setFormat(format);
  nickname_->setAutoScale(true);
  nickname_->setName("input_txt");
  nickname_->setPosition(150, 60);
  art_->addChild(nickname_);

  statusText_ = label({380, 40, font, 16});
  statusText_->setName("txt");
  statusText_->setAutoScale(true);
  // With wrapping off a long status stays on one line, and the auto scale shrinks it to the box.
  statusText_->setWordWrap(false);
  statusText_->setPosition(20, 320);
  art_->addChild(statusText_);

  zembra::Movie& search = movieChild(*art_, "search");
  energyCost_ = label({36, 28, Game::inst->currentFontFamily2, 20, std::to_string(kSearchEnergy)});
  // A child of the search button, so it disappears with the button during a search; applyLevelGate
  // hides it separately when the button is locked.
  energyCost_->setName("ecost_txt");
  energyCost_->setPosition(146, 12);
  search.addChild(energyCost_);
  pressButton(search, [this] { onPvpSearchButtonTriggered(); });
  movieChild(*art_, "loading").setVisible(false);
  movieChild(*art_, "cancel").setVisible(false);
  pressButton(movieChild(*art_, "cancel"), [this] { onPvpCancelButtonTriggered(); });
  pressButton(movieChild(*art_, "back"), [this] { onPvpBackButtonTriggered(); });

  // The record: wins and losses, then points and cups.
  const char* records[][2] = {
      {"Wins:", "wins_txt"}, {"Loses:", "loses_txt"}, {"Points:", "points_txt"}, {"Cups:", "cups_txt"}};
  // The first two records stand in the left column and the last two in the right, on rows 196 and
  // 224. Cups, with i = 3, has its caption at (220, 224) and its value at x 300.
  for (int i = 0; i < 4; ++i) {
    const double x = i < 2 ? 30 : 220;
    const double y = 196 + 28 * (i % 2);
    auto caption = label({80, 26, font, 16, records[i][0]});
    caption->setPosition(x, y);
    art_->addChild(caption);
    auto value = label({90, 26, font, 16});
    // showPvp finds the fields by these names when it writes the figures, so both lists must
    // agree.
    value->setName(records[i][1]);
    value->setPosition(x + 80, y);
    art_->addChild(value);
  }
  auto rating = movies.library()->createImage("icon_rating");
  rating->setScale(0.6);
  rating->setPosition(360, 272);
  art_->addChild(rating);
  movieChild(*art_, "submit_scores").setVisible(false);
  movieChild(*art_, "leaderboard").setVisible(false);
  pressButton(movieChild(*art_, "submit_scores"), [] { Game::inst->submitScore(); });
  pressButton(movieChild(*art_, "leaderboard"), [] { Game::inst->showLeaderboard(); });
  for (int i = 1; i <= 5; ++i) {
    zembra::Movie& one = skull(i);
    // The fifth skull starts on frame 3 and the others on 0; the resets in showPvp and
    // resetAllSkulls run from 1 to 4 and pass it by.
    one.goTo(i == 5 ? 3 : 0).stop();
    one.playChildrenOnly();
  }

  auto challenge = movies.createMovie("menu_about_btn_1");
  challenge->setName("challenge_btn");
  challenge->setPosition(240, 130);
  // Measured before the caption is added, so the caption cannot enlarge the box it is fitted to.
  // Its own box is inset by 10 on each side.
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
  // The back button hides the panel without leaving the searching look, so each opening restores
  // the idle one.
  showSearching(false);
  const MultiplayerStats& stats = Game::inst->gameVars.multiplayer;
  // The stored word "default" stands for no nickname of the player's own and is replaced by the
  // creature's name for display.
  nickname_->setText(stats.nickname == "default" ? creatureNickname() : stats.nickname);
  for (const auto& [name, value] : {std::pair{"wins_txt", stats.wins}, std::pair{"loses_txt", stats.loses},
                                    std::pair{"points_txt", stats.points}, std::pair{"cups_txt", stats.cups}})
    dynamic_cast<engine::TextField&>(*art_->getChildByName(name)).setText(std::to_string(value));
  // Submitting stays hidden unless the level gate is passed and there is at least one point.
  movieChild(*art_, "submit_scores").setVisible(false);
  movieChild(*art_, "leaderboard").setVisible(true);
  for (int i = 1; i <= 4; ++i) {
    skull(i).goTo(0).stop();
    skull(i).playChildrenOnly();
  }
  if (applyLevelGate()) {
    movieChild(*art_, "submit_scores").setVisible(stats.points > 0);
    runStreakTrack();
  }
  panel->setVisible(true);
  showOnTop(*panel);
}

zembra::Movie& PvpPanel::skull(int number) const {
  return movieChild(movieChild(*art_, "skulls"), "skull" + std::to_string(number));
}

// Each step of the track is scheduled at its own time and copied into its callback, because the
// loop's reference is gone when the callback runs.
void PvpPanel::runStreakTrack() {
  GameVars& vars = Game::inst->gameVars;
  for (const PvpStreak::Step& step : PvpStreak::track(vars.multiplayer.streak))
    ui_.clock().delayCall([this, step] { animateSkull(skull(step.skull), step.frame); }, step.at);
  if (!PvpStreak::takeCup(vars.multiplayer))
    return;
  // The cup is saved at once, while the coins wait for the delayed resetAllSkulls, which saves
  // again after paying.
  Game::inst->writeSO();
  ui_.clock().delayCall([this] { resetAllSkulls(); }, PvpStreak::kChampionDelay);
}

// The skull jumps to the larger scale and settles to 1: from 1.5 in 0.6 seconds as a rule, from 2
// in 1.6 seconds for frame 3. Frames 2 and 3 have sounds of their own and other frames play
// "open"; -1 keeps the frame, plays nothing and only does the settling.
void PvpPanel::animateSkull(zembra::Movie& skull, int frame, bool silent) {
  double scale = 1.5;
  double duration = 0.6;
  if (frame != -1) {
    skull.goTo(frame).stop();
    skull.playChildrenOnly();
    if (frame == 2) {
      // The flash is optional: a skull without a movie of this name just skips it.
      if (auto* flash = dynamic_cast<zembra::Movie*>(skull.getChildByName("Layer 2")))
        flash->playOnce();
      if (!silent)
        playSound("arm");
    } else if (frame == 3) {
      scale = 2;
      duration = 1.6;
      if (!silent) {
        playSound("win");
        ui_.clock().delayCall([] { playSound("eagle"); }, 0.3);
      }
    } else if (!silent) {
      playSound("open");
    }
  }
  skull.setScale(scale);
  engine::TweenProps settle;
  settle.scaleX = 1;
  settle.scaleY = 1;
  settle.alpha = 1;
  settle.transition = engine::transitions::easeOutBack;
  ui_.clock().tween(skull.shared_from_this(), duration, settle);
}

void PvpPanel::resetAllSkulls() {
  for (int i = 1; i <= 4; ++i) {
    skull(i).goTo(0).stop();
    skull(i).playChildrenOnly();
  }
  // Half a second after the reset the first skull is shown on frame 1 again, silently, under the
  // champion's dialog.
  ui_.clock().delayCall([this] { animateSkull(skull(1), 1, true); }, 0.5);
  Game& game = *Game::inst;
  PvpStreak::payChampion(game.gameVars);
  // Only the map's scene is asked to update its upper display with the new coins.
  if (game.currentShowingScene == "scenes::MapScene" && game.mCurrentScene)
    game.mCurrentScene->updateUp();
  game.writeSO();
  ui_.showYesNo(true, "\n+" + std::to_string(PvpStreak::kChampionCoins) + " champion coins\nkeep playing to get more!",
                "bonusDay", true);
}

void PvpPanel::showSearching(bool searching) {
  movieChild(*art_, "loading").setVisible(searching);
  movieChild(*art_, "search").setVisible(!searching);
  movieChild(*art_, "cancel").setVisible(searching);
}

// A field that still shows the creature's name writes nothing, so a stored "default" goes on
// following whichever creature is selected. A blank field stores "default" and shows the
// creature's name again.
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

// Level 4 is locked and level 5 is open. The lock covers the search button alone; the friend
// challenge is not touched.
bool PvpPanel::applyLevelGate() {
  zembra::Movie& search = movieChild(*art_, "search");
  const bool locked = selectedCreature().level < kSearchLevel;
  search.goTo(locked ? "lock" : "default").stop();
  search.setTouchable(!locked);
  energyCost_->setVisible(!locked);
  if (!locked) {
    ui_.updatePvpText("");
    return true;
  }
  // Set by hand because the restriction is written directly into the field, not through
  // updatePvpText, which marks its flag itself.
  ui_._pvpSearchTextUpdated = true;
  statusText_->setText(text("levelRestriction") + " " + std::to_string(kSearchLevel));
  return false;
}

void PvpPanel::cancelSearchPvp() {
  showSearching(false);
}

// The energy is only compared here, not taken: 15 starts the search, 14 opens the energy window
// and leaves the nickname as it was.
void PvpPanel::onPvpSearchButtonTriggered() {
  if (Game::inst->gameVars.energy < kSearchEnergy) {
    ui_.showEnergyWindow();
    return;
  }
  applyNickname();
  showSearching(true);
  PvpMatch& match = Game::inst->pvpMatch();
  // The former match is left before connecting, here and in the private search, so that two
  // searches do not run side by side.
  match.gameExited();
  match.connectToAppWarp();
}

// Any running search is left first; the name typed into the dialog arrives later in
// challengeFriend.
void PvpPanel::onChallengeFriendButtonTriggered() {
  Game::inst->pvpMatch().gameExited();
  ui_.showYesNo(true, "Type the name of private room to join or create:", "challengeFriend", true);
}

// A blank answer becomes "room" and two digits, already six characters, so the loop adds nothing.
// "ab" gets four digits, and a name of six or more stays as typed.
void PvpPanel::challengeFriend(const std::string& roomName) {
  applyNickname();
  std::string roomId = blank(roomName) ? proposedRoomName(random_) : roomName;
  // Typed spaces count as characters of the name.
  while (utf8::characters(roomId) < kRoomIdLength)
    roomId += roomDigit(random_);
  showSearching(true);
  PvpMatch& match = Game::inst->pvpMatch();
  match.gameExited();
  match.connectToAppWarp(roomId);
}

void PvpPanel::onPvpCancelButtonTriggered() {
  showSearching(false);
  ui_.updatePvpText("");
  Game::inst->pvpMatch().gameExited();
}

void PvpPanel::onPvpBackButtonTriggered() {
  Game::inst->pvpMatch().gameExited();
  showPvp(false);
}

// A clearing call also marks `updated`, so a later call with showIfNotUpdated is ignored. In the
// private room "room37" the key "joining" gives "SEARCHING PRIVATE ROOM: room37", while a key
// outside the search states gives its translation followed by moreTxt. Without a room moreTxt is
// not used.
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

// The notice is found by its name on the root object, so a second call to show it adds nothing and
// hiding an absent one does nothing.
void PvpPanel::showReconnecting(bool show) {
  Game& root = *Game::inst;
  engine::DisplayObject* shown = root.getChildByName(kReconnecting);
  if (!show) {
    if (shown)
      shown->removeFromParent(true);
    return;
  }
  if (shown)
    return;
  // Light enough that the paused fight stays in sight.
  auto notice = std::make_shared<engine::Sprite>();
  notice->setName(kReconnecting);
  notice->addChild(modalPlate(0.35));
  auto caption = label({300, 30, root.currentFontFamily2, 20, "Reconnecting..."});
  // The notice lies on the root object, so the margin is added by hand. The caption's centre, 250
  // plus half of 300, falls on the 400 used for the loading icon.
  caption->setPosition(Main::margin() + 250, 320);
  notice->addChild(caption);
  auto loading = movies_.createMovie("icon_loading");
  loading->setPosition(Main::margin() + 400, 270);
  notice->addChild(loading);
  root.addChild(notice);
  ui_.addPauseBtn(&root, "scenes::BattleScene");
}
