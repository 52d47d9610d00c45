#include "scenes/IntroScene.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/MainLoop.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "game/CustomCaption.h"
#include "game/Game.h"
#include "game/Main.h"
#include "model/FightTicket.h"
#include "model/TutorialSteps.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <stdexcept>

namespace scenes {

namespace {

constexpr int kLastPart = 4;

} // namespace

IntroScene::IntroScene() {
  Game::inst->showLoading(0);
  const auto bytes = Game::assets->getByteArray("intro");
  if (!bytes)
    throw std::runtime_error("cannot load assets/intro.zip");
  _future = zembra::LibraryLoader::loadBytes(*bytes);
  _future->succeeded().connect(setupStep("assets/intro.zip", [this](const std::any& value) {
    playIntro(std::any_cast<std::shared_ptr<zembra::Library>>(value));
  }));
  _future->failed().connect(
      _clock.guard([](const std::exception_ptr& error) { Game::inst->showLoadFailure("assets/intro.zip", error); }));
}

void IntroScene::playIntro(std::shared_ptr<zembra::Library> library) {
  _library = std::move(library);
  _movieCreator = std::make_unique<MovieCreator>(_library, &_clock.juggler());
  auto plate = std::make_shared<engine::Quad>(800 + 2 * Main::margin(), 600, 0x000000);
  plate->setX(-Main::margin());
  addChild(plate);

  intro_mc = _movieCreator->createMovie("intro_mc");
  addChild(intro_mc);
  intro_mc->stop();
  intro_step = 1;
  intro_mc->addEventListener(zembra::Movie::MOVIE_STOPED, [this](engine::Event& event) {
    if (event.target() == intro_mc.get())
      onIntroStepFinishedPlaying();
  });

  _txt = panelkit::label({.width = 700,
                          .height = 70,
                          .font = Game::inst->currentFontFamily,
                          .size = 45,
                          .name = "txt",
                          .x = 1000,
                          .y = 520,
                          .vAlign = engine::VAlign::Top,
                          .autoScale = true});
  _txt->setAlpha(0);
  engine::DropShadowFilter shadow;
  shadow.distance = 3;
  shadow.color = 0x000033;
  _txt->setFilters({shadow});
  intro_mc->addChild(_txt);

  changeTxtAndPlay(1);
  _clock.delayCall([this] { goPlayAfterDelay(); }, 1);
}

void IntroScene::goPlayAfterDelay() {
  Game::soundManager->stopBgSound();
  Game::soundManager->playSound("intro");
  intro_mc->playTo("part_1_stop");
  Game::inst->showLoading(1);
}

void IntroScene::onIntroStepFinishedPlaying() {
  if (intro_step < kLastPart) {
    intro_mc->playTo("part_" + std::to_string(intro_step + 1) + "_stop");
  } else if (intro_step == kLastPart) {
    intro_mc->playChildrenOnly();
    _clock.delayCall([this] { setupPlayBtn(); }, 0.2);
  }
  ++intro_step;
  if (intro_step <= kLastPart)
    changeTxtAndPlay(intro_step);
}

void IntroScene::changeTxtAndPlay(int no) {
  _txt->setText(Game::inst->_txt->text("tut_comixText" + std::to_string(no)));
  const bool odd = no % 2 == 1;
  engine::TweenProps in;
  in.x = 50;
  in.alpha = 1;
  in.delay = 1;
  in.transition = engine::transitions::easeOutBack;
  _clock.tween(_txt, 0.5, in);
  engine::TweenProps drift;
  drift.x = odd ? 100 : 0;
  drift.delay = 1.5;
  drift.transition = engine::transitions::easeOut;
  _clock.tween(_txt, 2, drift);
  engine::TweenProps out;
  out.x = odd ? -1000 : 1000;
  out.alpha = 0;
  out.delay = 3.5;
  out.transition = engine::transitions::easeInBack;
  _clock.tween(_txt, 0.5, out);
}

void IntroScene::setupPlayBtn() {
  auto* part = dynamic_cast<zembra::Movie*>(intro_mc->getChildByName("part_5"));
  auto* button = part ? dynamic_cast<zembra::Movie*>(part->getChildByName("btn")) : nullptr;
  if (!button)
    throw std::runtime_error("intro_mc has no part_5/btn");
  showButtonFrame(*button, false);
  if (Game::inst->gameVars.language != "eng") {
    const engine::Rectangle box = button->getBounds(button);
    button->addChild(CustomCaption::create(box.x + 20, box.y + 20, box.width - 40, box.height - 40,
                                           Game::inst->_txt->text("btn_tobattle"), "green"));
  }
  button->addEventListener(engine::Event::TOUCH, [this, button](engine::Event& event) {
    if (pressCompleted(event, *button, [button](bool tap) { showButtonFrame(*button, tap); }))
      onToBattleButtonTriggered();
  });
}

void IntroScene::onToBattleButtonTriggered() {
  Game::soundManager->playSound("click");
  TutorialSteps(Game::inst->gameVars.tutorial).onIntroSeen();
  Game::inst->selectedTournament = FightTicket::tutorialFight();
  // The scene is disposed by the switch, so not from inside its own button's dispatch.
  engine::MainLoop::current().post(_clock.guard([] { Game::inst->closeScene("BattleScene"); }));
}

void IntroScene::dispose() {
  if (intro_mc) {
    intro_mc->removeFromParent(true);
    intro_mc.reset();
  }
  if (_library) {
    _library->dispose();
    _library.reset();
  }
  _movieCreator.reset();
  Main::removeAsset(*Game::assets, "intro");
  Scene::dispose();
}

} // namespace scenes
