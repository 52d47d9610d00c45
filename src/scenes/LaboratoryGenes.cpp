// The gene icons of both genes windows: their containers and tabs, their wobble, the selection with its
// push-aside, and the info panel.
#include "engine/anim/ClockScope.h"
#include "engine/core/Random.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "game/Game.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/LabButtons.h"
#include "scenes/Laboratory.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <cmath>

namespace scenes {

namespace {

constexpr double kSelectedScale = 1.4;
constexpr double kPushReach = 300;
constexpr double kButtonHidden = 700;
constexpr double kTween = 0.5;

} // namespace

GeneIconRecord& recordOf(zembra::Movie& icon) {
  return std::any_cast<GeneIconRecord&>(icon.tmpObj);
}

engine::DisplayObjectContainer& Laboratory::categoryContainer(const std::string& category) const {
  return dynamic_cast<engine::DisplayObjectContainer&>(*genes_mc->getChildByName(geneCategory(category).container));
}

zembra::Movie* Laboratory::geneIcon(const std::string& id) const {
  const Gene* gene = _player->returnSkillById(id);
  if (!gene)
    return nullptr;
  return dynamic_cast<zembra::Movie*>(categoryContainer(gene->type).getChildByName(gene->gene.icon));
}

engine::Sprite& Laboratory::addPool(const GeneCategory& category, bool shown) {
  auto container = std::make_shared<engine::Sprite>();
  container->setName(category.container);
  container->setVisible(shown);
  genes_mc->addChild(container);
  return *container;
}

void Laboratory::setupTabs(const GeneCategory& shown) {
  for (const GeneCategory& category : geneCategories) {
    zembra::Movie& tab = childMovie(*genes_mc, category.tab);
    showButtonFrame(tab, &category == &shown);
    const std::string type = category.type;
    tab.addEventListener(engine::Event::TOUCH, [this, &tab, type](engine::Event& e) {
      if (releasedOn(e, tab))
        chooseCategory(type);
    });
  }
  tintBackdrop(*genes_mc, shown);
}

void Laboratory::addGeneInfo(double skillIconY, engine::Point tip) {
  geneInfo_ = std::make_shared<engine::Sprite>();
  geneInfo_->setName("geneInfo");
  geneInfo_->setVisible(false);
  auto icon = _playerMovieCreator->createMovie("genes_icon");
  icon->setName("icon_mc");
  icon->setPosition(130, 60);
  icon->setScale(panelIconScale);
  icon->setTouchable(false);
  geneInfo_->addChild(icon);
  const std::string& font = Game::inst->currentFontFamily;
  geneInfo_->addChild(geneText("name_txt", 10, 112, 240, 30, font, 20));
  auto desc = geneText("desc_txt", 10, 145, 240, 100, font, 14);
  desc->setWordWrap(true);
  geneInfo_->addChild(desc);
  auto skillIcon = _playerMovieCreator->createMovie("skill_icon");
  skillIcon->setName("skillicon_mc");
  skillIcon->setScale(0.7);
  skillIcon->setPosition(130, skillIconY);
  skillIcon->addEventListener(engine::Event::TOUCH,
                              [this, tip](engine::Event& e) { onSkillIconButtonTriggered(e, tip); });
  geneInfo_->addChild(skillIcon);
  childMovie(*genes_mc, "bottle").addChild(geneInfo_);
}

void Laboratory::onSkillIconButtonTriggered(engine::Event& event, engine::Point tip) {
  zembra::Movie& icon = childMovie(*geneInfo_, "skillicon_mc");
  auto& touch = static_cast<engine::TouchEvent&>(event);
  const auto* text = std::any_cast<std::pair<std::string, std::string>>(&icon.tmpObj);
  if (text && touch.getTouch(icon, engine::TouchPhase::Began))
    Game::inst->_ui->showTip(true, text->first, text->second, tip.x, tip.y);
  else if (touch.getTouch(icon, engine::TouchPhase::Ended))
    Game::inst->_ui->showTip(false);
}

void Laboratory::fillGeneInfo(const Gene& skill, const std::string& description) {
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
  desc.setText(description);
}

void Laboratory::showGeneInfo(double fromScaleX, double fromScaleY, double scale) {
  geneInfo_->setVisible(true);
  _clock.juggler().removeTweens(geneInfo_.get());
  geneInfo_->setAlpha(0.2);
  geneInfo_->setScaleX(fromScaleX);
  geneInfo_->setScaleY(fromScaleY);
  geneInfo_->setX(140);
  _clock.tween(geneInfo_, kTween,
               {.x = 0, .scaleX = scale, .scaleY = scale, .alpha = 1, .transition = engine::transitions::easeOutBack});
}

void Laboratory::showStoredState(zembra::Movie& icon) {
  const GeneIconRecord& record = recordOf(icon);
  const bool locked = record.currentState == "idle_lock";
  icon.goTo(record.currentState == "mutated_nonew" ? "mutated" : "idle");
  if (locked)
    icon.stop();
  else
    icon.playChildrenOnly();
  setGeneMarks(icon, locked, record.currentState == "mutated_new", record.star, record.nomoney);
}

void Laboratory::animateGene(zembra::Movie& icon) {
  engine::Random& random = Game::inst->cosmeticRandom();
  const GeneIconRecord& record = recordOf(icon);
  const double time = 1 + random.next();
  const double x = record.x + random.next() * 10 - 5;
  const double y = record.y + random.next() * 10 - 5;
  zembra::Movie* movie = &icon;
  _clock.tween(icon.shared_from_this(), time,
               {.x = x,
                .y = y,
                .onUpdate = [this, movie] { animateQuad(*movie); },
                .onComplete = [this, movie] { animateGene(*movie); }});
}

zembra::Movie* Laboratory::selectIcon(const std::string& what, bool stopAnimations, const engine::TweenProps& fold,
                                      bool everyIconGlides) {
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
  engine::TweenProps folding = fold;
  if (!what.empty())
    folding.onComplete = [this, what] {
      if (const Gene* gene = _player->returnSkillById(what))
        setupGeneInBottle(*gene);
    };
  _clock.tween(geneInfo_, kTween, folding);
  if (what.empty())
    return nullptr;

  gene_currentSelected = what;
  zembra::Movie* selected = geneIcon(what);
  if (!selected)
    return nullptr;
  const GeneIconRecord& chosen = recordOf(*selected);
  _clock.juggler().removeTweens(selected);
  _clock.tween(selected->shared_from_this(), kTween,
               {.x = chosen._x,
                .y = chosen._y,
                .scaleX = kSelectedScale,
                .scaleY = kSelectedScale,
                .transition = engine::transitions::easeOutBack,
                .onUpdate = [this, selected] { animateQuad(*selected); },
                .onComplete = [this, selected] { animateGene(*selected); }});
  selected->goTo("selected");
  selected->playChildrenOnly();
  engine::DisplayObjectContainer& container = *selected->parent();
  container.addChild(selected->shared_from_this());

  for (const auto& child : container.children()) {
    auto* icon = dynamic_cast<zembra::Movie*>(child.get());
    if (!icon || icon == selected)
      continue;
    GeneIconRecord& record = recordOf(*icon);
    const double d = std::hypot(record.x - chosen.x, record.y - chosen.y);
    if (d < kPushReach) {
      const double push = (kPushReach - d) / 16;
      if (record.x != chosen.x)
        record.x += record.x > chosen.x ? push : -push;
      if (record.y != chosen.y)
        record.y += record.y > chosen.y ? push : -push;
    } else if (!everyIconGlides) {
      continue;
    }
    _clock.tween(icon->shared_from_this(), kTween,
                 {.x = record.x,
                  .y = record.y,
                  .transition = engine::transitions::easeOut,
                  .onUpdate = [this, icon] { animateQuad(*icon); },
                  .onComplete = [this, icon] { animateGene(*icon); }});
  }
  return selected;
}

void Laboratory::slideIn(zembra::Movie& button) {
  _clock.juggler().removeTweens(&button);
  button.setVisible(true);
  button.setY(kButtonHidden);
  _clock.tween(button.shared_from_this(), kTween,
               {.y = genes_mcbtn_submity, .transition = engine::transitions::easeOutBack});
}

} // namespace scenes
