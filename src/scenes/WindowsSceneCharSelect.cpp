// The creature select window of the lab: the four creatures, the locked fifth slot and the coin unlocks.
#include "engine/core/Random.h"
#include "engine/display/Filter.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "game/Game.h"
#include "model/TutorialSteps.h"
#include "model/creatures/CreatureUnlock.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/LabTutorial.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/LabButtons.h"
#include "scenes/WindowsScene.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <algorithm>

namespace scenes {

namespace {

// Ties a panel's name in the art to the creature it shows; the panel numbers follow no order of
// the creatures.
struct Slot {
  const char* slot;
  const char* who;
};

// In the order the window sets them up.
const Slot kSlots[] = {{"animals4", "rat"}, {"animals2", "cat"}, {"animals3", "dog"}, {"animals5", "turtle"}};

// Throws for a creature without a panel, the locked fifth slot included, so callers need not test
// the result.
const char* slotOf(const std::string& who) {
  for (const Slot& slot : kSlots)
    if (who == slot.who)
      return slot.slot;
  throw std::invalid_argument("no creature slot for " + who);
}

// The control must carry a std::string: any_cast throws on any other type, a plain character
// pointer included.
std::string whoOf(const zembra::Movie& control) {
  return std::any_cast<std::string>(control.tmpObj);
}

} // namespace

// Fills the panels once per visit. Each creature's panel gets a touch area for its tip, then
// either the select control or a coin button in its place, and finally its animated figure.
void WindowsScene::setupCharSelect() {
  zembra::Movie& back = childMovie(*charSelect_mc, "btn_back");
  addCaption(back, "btn_back", "orange", -5);
  pressButton(back, "click", [this] { closeLater("WindowsScene"); });

  zembra::Movie& placeholder = childMovie(*charSelect_mc, "animals1");
  childMovie(placeholder, "buy").goTo("lock").stop();
  zembra::Movie& figure = childMovie(childMovie(placeholder, "animal"), "animals");
  figure.goTo("default");
  figure.playChildrenOnly();
  placeholder.setFilters({engine::ColorMatrixFilter{}.tint(0x000000, 0.4)});

  for (const Slot& slot : kSlots) {
    zembra::Movie& panel = childMovie(*charSelect_mc, slot.slot);
    // The listeners below capture this string by value, as they outlive the loop.
    const std::string who = slot.who;

    auto info = std::make_shared<engine::Quad>(100, 185);
    info->setName("info_sp");
    // The quad is drawn fully transparent and serves only as a touch area. At -50 and 100 wide it
    // is centred on the panel, and it reaches from y 100 to 285.
    info->setAlpha(0);
    info->setPosition(-50, 100);
    panel.addChild(info);
    engine::Quad* area = info.get();
    info->addEventListener(engine::Event::TOUCH, [this, area, who](engine::Event& e) {
      auto& touch = static_cast<engine::TouchEvent&>(e);
      if (touch.getTouch(*area, engine::TouchPhase::Began))
        onCharInfoButtonTriggered(who);
      else if (touch.getTouch(*area, engine::TouchPhase::Ended))
        Game::inst->_ui->showTip(false);
    });

    zembra::Movie& control = childMovie(panel, "buy");
    // Set for locked creatures too, because purchaseCharComplete later turns this same control
    // into a working one without setting the name again.
    control.tmpObj = who;
    const bool selected = who == Game::inst->selectedChar;
    // The selected creature gets its select control even if CreatureUnlock does not report it as
    // available.
    if (selected || CreatureUnlock::available(who)) {
      showSelect(control, selected);
    } else {
      // The control is only hidden, not removed; buying the creature brings it back through
      // showSelect.
      control.setVisible(false);
      auto unlock = _movieCreator->createMovie("unlock_btn_with_coin");
      // purchaseCharComplete finds the button by this name to remove it after the purchase.
      unlock->setName("unlockforingamemoney");
      unlock->setPosition(0, 330);
      unlock->tmpObj = who;
      // Right of the art's coin, within the button.
      unlock->addChild(panelkit::label({.width = 80,
                                        .height = 30,
                                        .font = "A_Machine",
                                        .size = 20,
                                        .content = std::to_string(CreatureUnlock::price(who)),
                                        .x = -24,
                                        .y = -15}));
      panel.addChild(unlock);
      pressButton(*unlock, "", [this, who] { buyForCoins(who); });
    }

    zembra::Movie& animal = childMovie(panel, "animal");
    showLabel(childMovie(animal, "animals"), who);
    // A random start frame keeps the figures from moving in step; "dog" plays from where it
    // stands. A draw of 0.5 on 40 frames gives 20. The cosmetic generator is used, so opening this
    // window takes nothing from the logic draws.
    if (who != "dog")
      animal.goTo(static_cast<int>(Game::inst->cosmeticRandom().next() * animal.numFrames()));
    animal.play();
  }
}

// The control of an available creature chooses it; the selected one shows "select_tap".
void WindowsScene::showSelect(zembra::Movie& control, bool selected) {
  control.setVisible(true);
  control.goTo(selected ? "select_tap" : "select").stop();
  zembra::Movie* movie = &control;
  // Earlier touch listeners go first, so that a control set up twice still chooses its creature
  // once per press.
  control.removeEventListeners(engine::Event::TOUCH);
  control.addEventListener(engine::Event::TOUCH, [this, movie](engine::Event& e) {
    // Read afresh at each touch rather than captured, because selectedChar can change after the
    // listener is added.
    const bool isSelected = whoOf(*movie) == Game::inst->selectedChar;
    // The callback draws the control as pressed or released during the touch, and the selected
    // creature keeps "select_tap" in both cases. The choice itself waits for the completed press.
    if (pressCompleted(e, *movie, [movie, isSelected](bool tap) {
          movie->goTo(tap || isSelected ? "select_tap" : "select").stop();
        }))
      chooseCreature(whoOf(*movie));
  });
}

// Marks the rat and the turtle with a badge when firstSight says they are being seen for the first
// time, and clears it otherwise. firstSight is also given the means to save the game.
void WindowsScene::charSelectShow() {
  TutorialSteps steps(Game::inst->gameVars.tutorial);
  for (const char* who : {"rat", "turtle"}) {
    zembra::Movie& panel = childMovie(*charSelect_mc, slotOf(who));
    if (steps.firstSight(who, [] { Game::inst->writeSO(); })) {
      if (!panel.getChildByName("new_one"))
        addBadge(*_movieCreator, panel, "new_one", 45, 20);
    } else {
      removeNamed(panel, "new_one");
    }
  }
}

void WindowsScene::onCharInfoButtonTriggered(const std::string& who) {
  removeNamed(childMovie(*charSelect_mc, "animals4"), "new_one");
  Ui& ui = *Game::inst->_ui;
  // A tip still open is closed before the new one is shown.
  ui.showTip(false);
  const Text& txt = *Game::inst->_txt;
  std::string body = txt.text(who + "_info");
  const Creature* creature = CreaturesManager::inst->getInst(who);
  // The cast gives null both for a missing creature and for one that is not playable; the tip then
  // shows the name and info without a gene line.
  if (const auto* playable = dynamic_cast<const PlayableCreature*>(creature)) {
    // Genes flagged justAdded are counted as free: none adds no line, one gives "+1" with the
    // singular text, and three give "+3" with the plural.
    const auto freeGenes = std::count_if(playable->skills.begin(), playable->skills.end(),
                                         [](const Gene& gene) { return gene.justAdded; });
    if (freeGenes == 1)
      body += "\n+1 " + txt.text("freeGene");
    else if (freeGenes > 1)
      body += "\n+" + std::to_string(freeGenes) + " " + txt.text("freeGenes");
  }
  const zembra::Movie& slot = childMovie(*charSelect_mc, slotOf(who));
  ui.showTip(true, txt.text(who + "_name"), body, slot.x(), slot.y() + 150, true, "bottom");
}

// Switches the game to the creature and reloads the scene, whose init reads selectedChar again.
// Choosing the creature already selected takes the same path but keeps its library.
void WindowsScene::chooseCreature(const std::string& who) {
  if (who != Game::inst->selectedChar)
    if (Creature* previous = CreaturesManager::inst->getInst(Game::inst->selectedChar))
      previous->disposeLibrary();
  Game::soundManager->playSound("click");
  LabTutorial(Game::inst->gameVars.tutorial).onCreatureChosen();
  // The tournament and the last win are cleared so that neither carries over to the chosen
  // creature.
  Game::inst->selectedTournament.reset();
  Game::inst->lastWonObj = WonEvent{};
  Game::inst->selectedChar = who;
  Game::inst->gameVars.currentMode = "worldcup";
  // Saved before the scene closes, so the choice and the mode are stored together.
  Game::inst->writeSO();
  closeLater("WindowsScene");
}

void WindowsScene::buyForCoins(const std::string& who) {
  zembra::Movie& panel = childMovie(*charSelect_mc, slotOf(who));
  removeNamed(panel, "new_one");
  // Without enough to buy, the player is offered the coin pack and the method ends before anything
  // is paid or unlocked.
  if (!CreatureUnlock::canBuy(Game::inst->gameVars, who)) {
    Game::inst->_ui->showYesNo(true, "nomoney", "showShopMoneyPack1");
    return;
  }
  // Only the rat and the turtle are sold for coins, so a creature other than the rat is reported
  // as Turtle.
  Game::inst->trackEvent("Shop", "Item",
                         std::string("Purchase for coins ") + (who == "rat" ? "Rat" : "Turtle") + " Char");
  Game::soundManager->playSound("coin");
  // The payment is not saved here. purchaseCharComplete writes the save after unlocking, so the
  // coins spent and the creature gained go into the same write.
  CreatureUnlock::pay(Game::inst->gameVars, who);
  updateUp();
  purchaseCharComplete(who);
}

void WindowsScene::purchaseCharComplete(const std::string& who) {
  Game::inst->trackEvent("IAP", "Animal", "Unlock " + who);
  zembra::Movie& panel = childMovie(*charSelect_mc, slotOf(who));
  removeNamed(panel, "unlockforingamemoney");
  CreatureUnlock::unlock(who);
  // Buying does not select: the control returns in its "select" state and the player still has to
  // press it.
  showSelect(childMovie(panel, "buy"), false);
  Game::inst->writeSO();
}

} // namespace scenes
