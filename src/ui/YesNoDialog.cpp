/*
 * Builds one panel holding the controls of every kind of question, then shows only those that the
 * current action id calls for. showYesNo finds the id's look in a table and stores the id in the
 * Ui. YES, OK, search and the Enter key share one path: the panel is closed first, then doYesNo
 * reads the stored id and acts on it. The platform's typing signals stay connected for the
 * dialog's whole life, and the handlers ignore them unless the room input has focus and the panel
 * has a parent.
 */
#include "ui/YesNoDialog.h"

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Platform.h"
#include "game/Game.h"
#include "model/Utf8.h"
#include "ui/Links.h"
#include "ui/PanelKit.h"
#include "ui/PvpPanel.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <random>
#include <utility>

using namespace panelkit;

namespace {

// How each action id looks: its icon frame and its buttons. An id outside the table keeps YES and NO, no icon.
struct Look {
  // Compared as a whole string with the id given to showYesNo, so an entry must match its caller's
  // spelling exactly.
  const char* action;
  // The frame label the icon movie is sent to.
  const char* icon;
  // RoomInput replaces YES and NO with the text input, its arrows and the search and cancel
  // buttons.
  enum Buttons { OkOnly, YesNo, RoomInput } buttons;
};

constexpr Look kLooks[] = {
    {"showShopMoneyPack1", "nomoney", Look::OkOnly},
    {"showShopGemsPack1", "nores", Look::OkOnly},
    {"showShopBattery", "nobattery", Look::YesNo},
    {"error", "error", Look::OkOnly},
    {"connection_error", "error", Look::OkOnly},
    {"rate1", "rate1", Look::YesNo},
    {"rate2", "rate2", Look::YesNo},
    {"challengeFriend", "rate2", Look::RoomInput},
    {"bonusDay", "bonus", Look::OkOnly},
};

// Counted in characters, not bytes, so a name in a multi-byte script may be just as long.
constexpr std::size_t kRoomNameLength = 6;

// Needs a current engine. The destructor, which allows for there being none, makes its own check
// instead.
engine::Platform& platform() {
  return engine::Engine::current()->services().platform;
}

} // namespace

// The order matters: modalPanel comes first because everything after it is added to or looked up
// in art_, and the search and cancel buttons must be added under their names before movieChild can
// find them.
YesNoDialog::YesNoDialog(Ui& ui, MovieCreator& movies) : ui_(ui), random_(std::random_device{}()) {
  panel = modalPanel(movies, "yes_no_mc", 220, 170, art_);
  question_ = label({223, 90, Game::inst->currentFontFamily, 20});
  question_->setName("txt");
  question_->setAutoScale(true);
  question_->setPosition(115, 60);
  art_->addChild(question_);
  pressButton(movieChild(*art_, "yes"), [this] { onYesNoYESButtonTriggered(); });
  // OK shares the handler of YES, since the stored action id and not the button decides what
  // follows.
  pressButton(movieChild(*art_, "ok"), [this] { onYesNoYESButtonTriggered(); });
  pressButton(movieChild(*art_, "no"), [this] { onYesNoNOButtonTriggered(); });
  zembra::Movie& icon = movieChild(*art_, "icon");
  icon.stop();
  icon.setVisible(false);

  // The room input of a friend's private room, between two arrows, with its own search and cancel buttons.
  auto field = std::make_shared<engine::Sprite>();
  field->setName("input_txt");
  field->setPosition(104, 150);
  auto back = std::make_shared<engine::Quad>(151, 35, 0xFFFFFF);
  back->setAlpha(0.3);
  field->addChild(back);
  input_ = label({151, 35, Game::inst->currentFontFamily, 30});
  input_->setName("txt");
  field->addChild(input_);
  onRelease(*field, [this] { focusInput(true); });
  art_->addChild(field);
  const std::pair<const char*, const char*> parts[] = {{"ok_bt", "search"}, {"cancel_bt", "cancel"}};
  // The search button lands at x 40 and the cancel button at 210.
  double x = 40;
  for (const auto& [symbol, name] : parts) {
    auto button = movies.createMovie(symbol);
    button->setName(name);
    button->setPosition(x, 195);
    art_->addChild(button);
    x += 170;
  }
  pressButton(movieChild(*art_, "search"), [this] { onYesNoYESButtonTriggered(); });
  pressButton(movieChild(*art_, "cancel"), [this] { onYesNoNOButtonTriggered(); });
  for (const char* name : {"arr1", "arr2"}) {
    auto arrow = movies.createMovie("skull_arrow1");
    arrow->setName(name);
    arrow->stop();
    arrow->setPosition(name == std::string("arr1") ? 70 : 290, 150);
    if (name == std::string("arr2"))
      arrow->setScaleX(-1);
    art_->addChild(arrow);
  }

  // Both handlers capture this, so their keys are kept for the destructor to disconnect them.
  typedKey_ = platform().textInput.connect([this](const std::string& typed) { onTyped(typed); });
  editKey_ = platform().textEditKey.connect([this](engine::TextEditKey key) {
    if (!inputFocused_ || !panel->parent())
      return;
    if (key == engine::TextEditKey::Enter) {
      onYesNoYESButtonTriggered();
      return;
    }
    // A key other than Enter erases: the whole name while it is selected, otherwise its last
    // character.
    std::string name = inputSelected_ ? "" : input_->text();
    inputSelected_ = false;
    utf8::dropLastCharacter(name);
    input_->setText(name);
  });
}

YesNoDialog::~YesNoDialog() {
  if (auto* engine = engine::Engine::current()) {
    engine->services().platform.textInput.disconnect(typedKey_);
    engine->services().platform.textEditKey.disconnect(editKey_);
  }
}

const std::string& YesNoDialog::roomName() const {
  return input_->text();
}

// Typed text is cut to the room left: with "abcd" held, typing "xyz" gives "abcdxy". A selected
// name counts as empty and is replaced, after which typing appends.
void YesNoDialog::onTyped(const std::string& typed) {
  if (!inputFocused_ || !panel->parent())
    return;
  std::string name = inputSelected_ ? "" : input_->text();
  inputSelected_ = false;
  // What fits of the typed characters, whole.
  const std::size_t held = utf8::characters(name);
  if (held < kRoomNameLength)
    name += utf8::firstCharacters(typed, kRoomNameLength - held);
  input_->setText(name);
}

// Acting only on a change keeps the platform's begin and end calls paired, however often callers
// repeat a request.
void YesNoDialog::focusInput(bool focus) {
  if (focus == inputFocused_)
    return;
  inputFocused_ = focus;
  if (focus)
    platform().beginTextInput();
  else
    platform().endTextInput();
}

void YesNoDialog::showYesNo(bool show, const std::string& question, const std::string& yesFunction, bool exactText) {
  if (!show) {
    // Hiding a dialog that is not shown stops here, so the closing callback does not run for it.
    if (!panel->parent())
      return;
    focusInput(false);
    panel->removeFromParent();
    // The callback is taken out of the Ui before it runs, so it is called once, and a new one that
    // it sets is kept.
    if (const auto closed = std::exchange(ui_.onYesNoClosed, nullptr))
      closed();
    return;
  }
  // The two shortage questions use their own wording, found under the question key with "NoShop"
  // appended; exact text is left as it is.
  const bool shortage = yesFunction == "showShopMoneyPack1" || yesFunction == "showShopGemsPack1";
  question_->setText(exactText ? question : text(shortage ? question + "NoShop" : question));
  zembra::Movie& icon = movieChild(*art_, "icon");
  icon.stop();
  icon.setVisible(false);
  // Everything is first reset to plain YES and NO, otherwise controls of the previous question
  // would stay visible. The table entry, if there is one, then changes this.
  const auto offer = [this](const char* name, bool shown) { art_->getChildByName(name)->setVisible(shown); };
  offer("yes", true);
  offer("no", true);
  for (const char* name : {"ok", "search", "cancel", "input_txt", "arr1", "arr2"})
    offer(name, false);
  // Ends text input left over from a room question; the room look takes the focus again below.
  focusInput(false);

  bool tutorialTip = false;
  for (const Look& look : kLooks) {
    if (yesFunction != look.action)
      continue;
    icon.setVisible(true);
    icon.goTo(look.icon);
    offer("yes", look.buttons == Look::YesNo);
    offer("no", look.buttons == Look::YesNo);
    offer("ok", look.buttons == Look::OkOnly);
    if (look.buttons == Look::RoomInput) {
      for (const char* name : {"search", "cancel", "input_txt", "arr1", "arr2"})
        offer(name, true);
      // The proposed name starts out selected, so the player can accept it as it is or replace it
      // just by typing.
      input_->setText(proposedRoomName(random_));
      inputSelected_ = true;
      focusInput(true);
    }
    if (yesFunction == "bonusDay") {
      icon.playChildrenOnly();
      playSound("healbuff");
    }
    // Until the low-energy tutorial is done the battery question can only be answered YES, and a tip says so.
    if (yesFunction == "showShopBattery" && !Game::inst->gameVars.tutorial.lowEnergy) {
      offer("no", false);
      ui_.showTutorialTip(true, text("tut_text"), text("tut_clickYes"), 500, 455, "top-left");
      tutorialTip = true;
    }
  }
  ui_._yesFunction = yesFunction;
  // Putting the panel on top would cover the tip shown just before, so the tip is raised again
  // afterwards.
  showOnTop(*panel);
  if (tutorialTip)
    ui_.raiseTutorialTip();
}

// Closing comes first so that a panel or dialog opened by the action is not taken away again. The
// action id survives the closing because hiding leaves _yesFunction untouched.
void YesNoDialog::onYesNoYESButtonTriggered() {
  showYesNo(false, "", "", false);
  doYesNo();
}

void YesNoDialog::onYesNoNOButtonTriggered() {
  showYesNo(false, "", "", false);
}

// Ids without a branch, such as "error" or "bonusDay", need nothing beyond the closing already
// done.
void YesNoDialog::doYesNo() {
  const std::string& action = ui_._yesFunction;
  if (action == "connection_error") {
    Game::inst->closeScene("MapScene");
  } else if (action == "rate1") {
    // A YES to the first rating question leads to the second half a second later, and a YES to
    // that one opens the store page.
    ui_.clock().delayCall([this] { ui_.showYesNo(true, "rate2", "rate2"); }, 0.5);
  } else if (action == "rate2") {
    platform().openUrl(platform().platformName() == "ios" ? links::appStoreReviews : links::playStorePage);
  } else if (action == "challengeFriend") {
    ui_.pvpPanel().challengeFriend(input_->text());
  } else if (action == "showShopBattery") {
    // Until the low-energy tutorial is done the shop opens in its "lowEnergy" mode, continuing the
    // tip shown over the question.
    ui_.showShop("lab", true, "battery", Game::inst->gameVars.tutorial.lowEnergy ? "no" : "lowEnergy");
  }
}
