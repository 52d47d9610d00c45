// The genes window of the mod lab: nine random genes of each category, dragged two a category into the holder.
#include "engine/anim/ClockScope.h"
#include "engine/core/Random.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "game/Game.h"
#include "model/creatures/ModChallengeStats.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/LabButtons.h"
#include "scenes/WindowsModScene.h"
#include "scenes/WindowsScene.h"
#include "sound/SoundManager.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <cmath>
#include <numbers>

namespace scenes {

namespace {

constexpr double kPoolX = 240;
constexpr double kGridX = 170;
constexpr double kGridY = 150;
constexpr double kGridStep = 40;
// The pool's cells of a 3 x 5 grid, two crosses one above the other, in the order the draws fill them.
constexpr int kPoolCells[] = {1, 3, 4, 5, 7, 9, 10, 11, 13};
constexpr double kSelectedScale = 1.4;
// A pressed gene follows the finger once its selection has grown it this far.
constexpr double kDragScale = 1.39;
constexpr double kPushReach = 300;
constexpr double kPanelIconScale = 1.6;
constexpr double kButtonHidden = 700;
constexpr double kTween = 0.5;
constexpr double kSkillTipX = 362;
constexpr double kSkillTipY = 338;
constexpr double kDemoX = -55;
constexpr double kDemoY = 155;

GeneIconRecord& recordOf(zembra::Movie& icon) {
  return std::any_cast<GeneIconRecord&>(icon.tmpObj);
}

engine::TextField& fieldIn(engine::DisplayObjectContainer& parent, const std::string& name) {
  return dynamic_cast<engine::TextField&>(*parent.getChildByName(name));
}

std::shared_ptr<engine::TextField> upgradeText() {
  auto marks = geneText("upgrade_txt", -30, -30, 60, 20, "A_Machine", 14);
  marks->setRotation(std::numbers::pi / 2);
  return marks;
}

} // namespace

engine::DisplayObjectContainer& WindowsModScene::categoryContainer(const std::string& category) const {
  return dynamic_cast<engine::DisplayObjectContainer&>(*genes_mc->getChildByName(geneCategory(category).container));
}

zembra::Movie* WindowsModScene::poolIcon(int index) const {
  const Gene& gene = _player->skills.at(static_cast<std::size_t>(index));
  return dynamic_cast<zembra::Movie*>(categoryContainer(gene.type).getChildByName(gene.id));
}

zembra::Movie& WindowsModScene::holderSlot(int slot) const {
  return childMovie(childMovie(*genes_mc, "holder"), "it" + std::to_string(slot + 1));
}

void WindowsModScene::setupGenes() {
  zembra::Movie& back = childMovie(*genes_mc, "btn_back");
  addCaption(back, "btn_back", "orange", -5);
  pressButton(back, "click", [this] {
    record().baseCreature.clear();
    closeLater("WindowsModScene");
  });

  zembra::Movie& bottle = childMovie(*genes_mc, "bottle");
  addDnaStrands(*_movieCreator, bottle);
  geneInfo_ = std::make_shared<engine::Sprite>();
  geneInfo_->setName("geneInfo");
  geneInfo_->setVisible(false);
  auto icon = _playerMovieCreator->createMovie("genes_icon");
  icon->setName("icon_mc");
  icon->setPosition(130, 60);
  icon->setScale(kPanelIconScale);
  icon->setTouchable(false);
  icon->goTo("mutated").stop();
  setGeneMarks(*icon, false, false, false, false);
  icon->addChild(upgradeText());
  geneInfo_->addChild(icon);
  const std::string& font = Game::inst->currentFontFamily;
  geneInfo_->addChild(geneText("name_txt", 10, 112, 240, 30, font, 20));
  auto desc = geneText("desc_txt", 10, 145, 240, 100, font, 14);
  desc->setWordWrap(true);
  geneInfo_->addChild(desc);
  auto skillIcon = _playerMovieCreator->createMovie("skill_icon");
  skillIcon->setName("skillicon_mc");
  skillIcon->setScale(0.7);
  skillIcon->setPosition(130, 250);
  skillIcon->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onSkillIconButtonTriggered(e); });
  geneInfo_->addChild(skillIcon);
  bottle.addChild(geneInfo_);

  zembra::Movie& submit = childMovie(*genes_mc, "btn_submit");
  submit.setVisible(false);
  genes_mcbtn_submity = submit.y();

  for (const GeneCategory& category : geneCategories) {
    zembra::Movie& tab = childMovie(*genes_mc, category.tab);
    showButtonFrame(tab, &category == &geneCategories[0]);
    const std::string type = category.type;
    tab.addEventListener(engine::Event::TOUCH, [this, &tab, type](engine::Event& e) {
      if (releasedOn(e, tab))
        chooseCategory(type);
    });
  }
  tintBackdrop(*genes_mc, geneCategories[0]);

  zembra::Movie& holder = childMovie(*genes_mc, "holder");
  for (int slot = 0; slot < ModGenePicks::slots; ++slot) {
    zembra::Movie& frame = holderSlot(slot);
    const std::string& category = ModGenePicks::categoryOf(slot);
    frame.goTo(1 + static_cast<int>(&geneCategory(category) - geneCategories)).stop();
    zembra::Movie& color = childMovie(frame, "color");
    if (category == "attack")
      color.play();
    else
      color.goTo(1).stop();
    const engine::Rectangle box = frame.getBounds(&holder);
    auto mc = _playerMovieCreator->createMovie("genes_icon");
    mc->setName("mc" + std::to_string(slot + 1));
    mc->setPosition(box.x + box.width / 2, box.y + box.height / 2);
    mc->setTouchable(false);
    mc->goTo("mutated").stop();
    setGeneMarks(*mc, false, false, false, false);
    mc->setVisible(false);
    holder.addChild(mc);
  }

  engine::Random& random = Game::inst->logicRandom();
  for (const GeneCategory& category : geneCategories) {
    auto container = std::make_shared<engine::Sprite>();
    container->setName(category.container);
    container->setX(kPoolX);
    container->setVisible(&category == &geneCategories[0]);
    genes_mc->addChild(container);
    const std::vector<int> pool = ModGenePicks::drawPool(*_player, category.type, random);
    for (std::size_t k = 0; k < pool.size(); ++k)
      addPoolIcon(pool[k], kPoolCells[k], *container);
  }
  // The attack pool's second gene shows the drag.
  firstOneMc = dynamic_cast<zembra::Movie*>(categoryContainer("attack").getChildAt(1).get());

  addCaption(submit, "btn_mutate", "green", 5);
  pressButton(submit, "", [this] { onSubmit(); });
  selectGene("", true);
}

void WindowsModScene::addPoolIcon(int index, int cell, engine::DisplayObjectContainer& container) {
  const Gene& gene = _player->skills.at(static_cast<std::size_t>(index));
  auto icon = _playerMovieCreator->createMovie("genes_icon");
  icon->setName(gene.id);
  const double x = kGridX + (3 + 2 * (cell % 3)) * kGridStep;
  const double y = kGridY + (1 + 2 * (cell / 3)) * kGridStep;
  icon->setPosition(x, y);
  GeneIconRecord record;
  record.x = record._x = x;
  record.y = record._y = y;
  record.i = index;
  record.whatType = gene.type;
  record.currentState = "idle_nolock";
  icon->tmpObj = record;
  showLabel(childMovie(*icon, "icon"), gene.gene.icon);
  auto marks = upgradeText();
  marks->setText(upgradeMarks(gene.upgrade));
  icon->addChild(marks);
  container.addChild(icon);
  zembra::Movie* movie = icon.get();
  icon->addEventListener(engine::Event::TOUCH, [this, movie](engine::Event& e) { onGeneTouched(*movie, e); });
}

void WindowsModScene::showStoredState(zembra::Movie& icon) {
  const GeneIconRecord& record = recordOf(icon);
  icon.goTo(record.currentState == "mutated_nonew" ? "mutated" : "idle");
  icon.playChildrenOnly();
  setGeneMarks(icon, false, false, record.star, false);
}

void WindowsModScene::genesShow() {
  selectGene();
  if (Game::inst->gameVars.tutorial.modchallenge || !firstOneMc)
    return;
  animateDrag(*firstOneMc);
  showTutorialTip("Drag genes to the container", 350, 350, "top-left");
}

void WindowsModScene::animateGene(zembra::Movie& icon) {
  engine::Random& random = Game::inst->cosmeticRandom();
  const GeneIconRecord& record = recordOf(icon);
  const double time = 1 + random.next();
  const double x = record.x + random.next() * 10 - 5;
  const double y = record.y + random.next() * 10 - 5;
  zembra::Movie* movie = &icon;
  _clock.tween(icon.shared_from_this(), time, {.x = x, .y = y, .onComplete = [this, movie] { animateGene(*movie); }});
}

void WindowsModScene::animateDrag(zembra::Movie& icon) {
  zembra::Movie* movie = &icon;
  _clock.juggler().removeTweens(movie);
  dragCalls_.push_back(_clock.delayCall(
      [this, movie] {
        const GeneIconRecord& record = recordOf(*movie);
        _clock.tween(movie->shared_from_this(), 0.01, {.x = record.x, .y = record.y});
      },
      0.5));
  dragCalls_.push_back(_clock.delayCall(
      [this, movie] {
        _clock.tween(movie->shared_from_this(), 1, {.x = kDemoX, .y = kDemoY, .onComplete = [this, movie] {
                                                      dragCalls_.clear();
                                                      animateDrag(*movie);
                                                    }});
      },
      1));
}

void WindowsModScene::selectGene(const std::string& what, bool stopAnimations) {
  for (const std::uint32_t id : dragCalls_)
    _clock.juggler().removeByID(id);
  dragCalls_.clear();
  gene_currentSelected.clear();
  for (const GeneCategory& category : geneCategories)
    for (const auto& child : categoryContainer(category.type).children()) {
      auto* icon = dynamic_cast<zembra::Movie*>(child.get());
      if (!icon)
        continue;
      _clock.juggler().removeTweens(icon);
      GeneIconRecord& record = recordOf(*icon);
      record.x = record._x;
      record.y = record._y;
      icon->setScale(1);
      showStoredState(*icon);
      if (!stopAnimations)
        animateGene(*icon);
    }
  _clock.juggler().removeTweens(geneInfo_.get());
  _clock.tween(geneInfo_, kTween,
               {.x = -30,
                .alpha = 0,
                .transition = engine::transitions::easeOutBack,
                .onComplete = what.empty() ? std::function<void()>{} : [this, what] {
                  if (const Gene* gene = _player->returnSkillById(what))
                    setupGeneInBottle(*gene);
                }});
  if (what.empty())
    return;

  gene_currentSelected = what;
  const Gene* gene = _player->returnSkillById(what);
  zembra::Movie* selected =
      gene ? dynamic_cast<zembra::Movie*>(categoryContainer(gene->type).getChildByName(what)) : nullptr;
  if (!selected)
    return;
  GeneIconRecord& chosen = recordOf(*selected);
  _clock.juggler().removeTweens(selected);
  _clock.tween(selected->shared_from_this(), kTween,
               {.x = chosen._x,
                .y = chosen._y,
                .scaleX = kSelectedScale,
                .scaleY = kSelectedScale,
                .transition = engine::transitions::easeOutBack,
                .onComplete = [this, selected] { animateGene(*selected); }});
  selected->goTo("selected");
  selected->playChildrenOnly();
  setGeneMarks(*selected, false, false, chosen.star, false);
  engine::DisplayObjectContainer& container = *selected->parent();
  container.addChild(selected->shared_from_this());

  for (const auto& child : container.children()) {
    auto* icon = dynamic_cast<zembra::Movie*>(child.get());
    if (!icon || icon == selected)
      continue;
    GeneIconRecord& record = recordOf(*icon);
    const double d = std::hypot(record.x - chosen.x, record.y - chosen.y);
    if (d >= kPushReach)
      continue;
    const double push = (kPushReach - d) / 16;
    if (record.x != chosen.x)
      record.x += record.x > chosen.x ? push : -push;
    if (record.y != chosen.y)
      record.y += record.y > chosen.y ? push : -push;
    _clock.tween(icon->shared_from_this(), kTween,
                 {.x = record.x, .y = record.y, .transition = engine::transitions::easeOut, .onComplete = [this, icon] {
                    animateGene(*icon);
                  }});
  }
}

// Press selects, a move drags a grown gene, a release drops it where it was let go.
void WindowsModScene::onGeneTouched(zembra::Movie& icon, engine::Event& event) {
  auto& touches = static_cast<engine::TouchEvent&>(event);
  GeneIconRecord& record = recordOf(icon);
  const bool placed = record.currentState == "mutated_nonew";
  if (touches.getTouch(icon, engine::TouchPhase::Began)) {
    Game::inst->_ui->showTutorialTip(false);
    Game::soundManager->playSound("selectGene");
    selectGene(icon.name());
  } else if (auto moved = touches.getTouch(icon, engine::TouchPhase::Moved)) {
    if (placed || icon.scaleX() <= kDragScale)
      return;
    _clock.juggler().removeTweens(&icon);
    const engine::Point at = moved->location(*icon.parent());
    icon.setPosition(at.x, at.y);
  } else if (auto ended = touches.getTouch(icon, engine::TouchPhase::Ended)) {
    _clock.juggler().removeTweens(&icon);
    icon.setPosition(record.x, record.y);
    animateGene(icon);
    if (!placed)
      dropGene(icon, {ended->globalX, ended->globalY});
  }
}

void WindowsModScene::dropGene(zembra::Movie& icon, engine::Point release) {
  std::array<ModGenePicks::Point, ModGenePicks::slots> centres;
  for (int slot = 0; slot < ModGenePicks::slots; ++slot) {
    zembra::Movie& frame = holderSlot(slot);
    const engine::Rectangle box = frame.getBounds(&frame);
    const engine::Point centre = frame.localToGlobal({box.x + box.width / 2, box.y + box.height / 2});
    centres[static_cast<std::size_t>(slot)] = {centre.x, centre.y};
  }
  GeneIconRecord& record = recordOf(icon);
  const int slot = ModGenePicks::dropSlot({release.x, release.y}, record.whatType, centres);
  if (slot < 0)
    return;
  const bool wasComplete = picks_.complete();
  const int sentBack = picks_.place(slot, record.i);
  if (sentBack >= 0)
    if (zembra::Movie* earlier = poolIcon(sentBack)) {
      GeneIconRecord& old = recordOf(*earlier);
      old.currentState = "idle_nolock";
      old.star = false;
    }
  record.currentState = "mutated_nonew";
  record.star = true;
  zembra::Movie& mc = childMovie(childMovie(*genes_mc, "holder"), "mc" + std::to_string(slot + 1));
  showLabel(childMovie(mc, "icon"), _player->skills.at(static_cast<std::size_t>(record.i)).gene.icon);
  mc.setVisible(true);
  selectGene();
  if (challenge().attackPairPlaced(picks_))
    showTutorialTip("Now do the same with other gene types!", 280, 235, "top-right");
  if (!wasComplete && picks_.complete()) {
    zembra::Movie& submit = childMovie(*genes_mc, "btn_submit");
    submit.setVisible(true);
    submit.setY(kButtonHidden);
    _clock.tween(submit.shared_from_this(), kTween,
                 {.y = genes_mcbtn_submity, .transition = engine::transitions::easeOutBack});
  }
}

void WindowsModScene::chooseCategory(const std::string& type) {
  Game::soundManager->playSound("click");
  Game::inst->_ui->showTutorialTip(false);
  selectGene();
  const GeneCategory& chosen = geneCategory(type);
  for (const GeneCategory& category : geneCategories) {
    categoryContainer(category.type).setVisible(&category == &chosen);
    showButtonFrame(childMovie(*genes_mc, category.tab), &category == &chosen);
  }
  tintBackdrop(*genes_mc, chosen);
  for (int slot = 0; slot < ModGenePicks::slots; ++slot) {
    zembra::Movie& color = childMovie(holderSlot(slot), "color");
    if (ModGenePicks::categoryOf(slot) == type)
      color.play();
    else
      color.goTo(1).stop();
  }
}

void WindowsModScene::onSkillIconButtonTriggered(engine::Event& event) {
  zembra::Movie& icon = childMovie(*geneInfo_, "skillicon_mc");
  auto& touch = static_cast<engine::TouchEvent&>(event);
  const auto* tip = std::any_cast<std::pair<std::string, std::string>>(&icon.tmpObj);
  if (tip && touch.getTouch(icon, engine::TouchPhase::Began))
    Game::inst->_ui->showTip(true, tip->first, tip->second, kSkillTipX, kSkillTipY);
  else if (touch.getTouch(icon, engine::TouchPhase::Ended))
    Game::inst->_ui->showTip(false);
}

void WindowsModScene::setupGeneInBottle(const Gene& skill) {
  const Text& txt = *Game::inst->_txt;
  zembra::Movie& icon = childMovie(*geneInfo_, "icon_mc");
  showLabel(childMovie(icon, "icon"), skill.gene.icon);
  fieldIn(icon, "upgrade_txt").setText(upgradeMarks(skill.upgrade));
  fieldIn(*geneInfo_, "name_txt").setText(txt.text(skill.gene.name));
  zembra::Movie& skillIcon = childMovie(*geneInfo_, "skillicon_mc");
  skillIcon.setVisible(skill.active.has_value());
  if (skill.active) {
    showLabel(childMovie(skillIcon, "icon"), skill.active->icon);
    skillIcon.tmpObj = std::pair{txt.text(skill.active->name), txt.text(skill.active->txt)};
  }
  engine::TextField& desc = fieldIn(*geneInfo_, "desc_txt");
  desc.setBoxSize(desc.boxWidth(), skill.active ? 60 : 100);
  desc.setText(modGeneIncrease(skill));

  geneInfo_->setVisible(true);
  _clock.juggler().removeTweens(geneInfo_.get());
  geneInfo_->setAlpha(0.2);
  geneInfo_->setScaleX(0.7);
  geneInfo_->setScaleY(0.9);
  geneInfo_->setX(140);
  _clock.tween(geneInfo_, kTween,
               {.x = 0, .scaleX = 0.9, .scaleY = 0.9, .alpha = 1, .transition = engine::transitions::easeOutBack});
}

void WindowsModScene::onSubmit() {
  Game::inst->_ui->showTutorialTip(false);
  challenge().create(*_player, picks_.chosen(), Game::inst->logicRandom(), *Game::inst->_txt);
  Game::soundManager->playSound("click");
  closeLater("WindowsModScene");
}

} // namespace scenes
