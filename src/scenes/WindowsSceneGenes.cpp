// The genes window of the lab: the four gene trees, the selection and the info panel with its actions.
#include "model/creatures/LabTutorial.h"
#include "model/creatures/PlayableCreature.h"
#include "engine/anim/ClockScope.h"
#include "engine/core/Random.h"
#include "engine/display/Filter.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "game/Game.h"
#include "scenes/LabButtons.h"
#include "scenes/WindowsScene.h"
#include "sound/SoundManager.h"
#include "ui/PanelKit.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <cmath>
#include <numbers>

namespace scenes {

namespace {

constexpr double kGridX = 170;
constexpr double kGridY = 150;
constexpr double kGridStep = 40;
constexpr double kSelectedScale = 1.4;
constexpr double kPushReach = 300;
constexpr double kPanelIconScale = 1.6;
constexpr double kPanelIconSmall = 1.3;
constexpr double kButtonHidden = 700;
constexpr double kLookButtonShift = 100;
constexpr double kTween = 0.5;
constexpr double kClickMutateDelay = 0.75;
constexpr double kSkillTipX = 665;
constexpr double kSkillTipY = 333;
constexpr std::uint32_t kRed = 0xE03030;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The four categories with their containers, tabs, badges and backdrop tints (saturation, hue in degrees).
struct Category {
  const char* type;
  const char* container;
  const char* tab;
  double saturation;
  double hue;
};

const Category kCategories[] = {
    {"attack", "attack_sp", "btn_attack", 0.75, -40},
    {"defence", "defence_sp", "btn_shield", -0.25, 125},
    {"support", "support_sp", "btn_heal", 0.15, 15},
    {"special", "special_sp", "btn_special", 0, 0},
};

const Category& categoryOf(const std::string& type) {
  for (const Category& category : kCategories)
    if (type == category.type)
      return category;
  throw std::invalid_argument("no gene category " + type);
}

GeneIconRecord& recordOf(zembra::Movie& icon) {
  return std::any_cast<GeneIconRecord&>(icon.tmpObj);
}

std::string upgradeMarks(int upgrade) {
  return std::string(static_cast<std::size_t>(std::clamp(upgrade, 0, 3)), '<');
}

std::shared_ptr<engine::TextField> textField(const std::string& name, double x, double y, double width, double height,
                                             const std::string& font, double size,
                                             engine::HAlign align = engine::HAlign::Center) {
  auto field = panelkit::label(width, height, font, size, "", kWhite, align);
  field->setName(name);
  field->setPosition(x, y);
  return field;
}

engine::TextField& fieldIn(engine::DisplayObjectContainer& parent, const std::string& name) {
  return dynamic_cast<engine::TextField&>(*parent.getChildByName(name));
}

void setMarks(zembra::Movie& icon, bool lock, bool isNew, bool star, bool nomoney) {
  icon.getChildByName("lock")->setVisible(lock);
  icon.getChildByName("new")->setVisible(isNew);
  icon.getChildByName("star")->setVisible(star);
  icon.getChildByName("nomoney")->setVisible(nomoney);
}

// A new colour filter replaces the previous one; the hue turns a half turn either way at -1 and 1.
void tintBackdrop(zembra::Movie& window, const Category& category) {
  engine::ColorMatrixFilter tint;
  tint.adjustSaturation(category.saturation).adjustHue(category.hue / 180);
  childMovie(window, "attack_monik").setFilters({tint});
}

} // namespace

GeneActions WindowsScene::actions() const {
  return GeneActions(*_player, Game::inst->gameVars, *Game::inst->_txt, [] { Game::inst->writeSO(); });
}

engine::DisplayObjectContainer& WindowsScene::categoryContainer(const std::string& category) const {
  return dynamic_cast<engine::DisplayObjectContainer&>(*genes_mc->getChildByName(categoryOf(category).container));
}

zembra::Movie* WindowsScene::geneIcon(const std::string& id) const {
  const Gene* gene = _player->returnSkillById(id);
  if (!gene)
    return nullptr;
  return dynamic_cast<zembra::Movie*>(categoryContainer(gene->type).getChildByName(gene->gene.icon));
}

void WindowsScene::setupGenes() {
  zembra::Movie& back = childMovie(*genes_mc, "btn_back");
  addCaption(back, "btn_back", "orange", 0);
  pressButton(back, "click", [this] {
    LabTutorial(Game::inst->gameVars.tutorial).onGenesBack();
    selectGene("", true);
    showWindow("lab", true);
  });

  zembra::Movie& bottle = childMovie(*genes_mc, "bottle");
  for (int n = 0; n < 16; ++n) {
    auto dna = _movieCreator->createMovie("dna1");
    dna->setPosition(12, 20 + 20 * n);
    dna->setTouchable(false);
    dna->goTo(4 * n);
    dna->play();
    bottle.addChild(dna);
  }

  geneInfo_ = std::make_shared<engine::Sprite>();
  geneInfo_->setName("geneInfo");
  geneInfo_->setVisible(false);
  auto icon = _playerMovieCreator->createMovie("genes_icon");
  icon->setName("icon_mc");
  icon->setPosition(130, 60);
  icon->setScale(kPanelIconScale);
  icon->setTouchable(false);
  icon->addChild(textField("upgrade_txt", -30, -30, 60, 20, "A_Machine", 14));
  geneInfo_->addChild(icon);
  const std::string& font = Game::inst->currentFontFamily;
  geneInfo_->addChild(textField("name_txt", 10, 112, 240, 30, font, 20));
  auto desc = textField("desc_txt", 10, 145, 240, 100, font, 14);
  desc->setWordWrap(true);
  // Three lines of stats in the room left beside a skill icon: they shrink rather than run over it.
  desc->setAutoScale(true);
  geneInfo_->addChild(desc);
  auto skillIcon = _playerMovieCreator->createMovie("skill_icon");
  skillIcon->setName("skillicon_mc");
  skillIcon->setScale(0.7);
  skillIcon->setPosition(130, 232);
  skillIcon->addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onSkillIconButtonTriggered(e); });
  geneInfo_->addChild(skillIcon);
  geneInfo_->addChild(textField("cost_txt", 10, 262, 240, 24, font, 15));
  const char* gemIcons[] = {"main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41", "main_menu_up_item51"};
  for (int k = 0; k < 4; ++k) {
    auto gem = _movieCreator->createMovie(gemIcons[k]);
    gem->setName("cost" + std::to_string(k + 1) + "_mc");
    gem->setPosition(30 + 60 * k, 305);
    geneInfo_->addChild(gem);
    geneInfo_->addChild(textField("cost" + std::to_string(k + 1) + "_txt", 44 + 60 * k, 294, 30, 22, "A_Machine", 15));
  }
  bottle.addChild(geneInfo_);

  zembra::Movie& submit = childMovie(*genes_mc, "btn_submit");
  zembra::Movie& upgrade = childMovie(*genes_mc, "btn_upgrade");
  zembra::Movie& look = childMovie(*genes_mc, "btn_change_look");
  for (zembra::Movie* button : {&submit, &upgrade, &look})
    button->setVisible(false);
  auto price = textField("price_txt", 60, 14, 80, 30, "A_Machine", 20);
  price->setText(std::to_string(GeneActions::lookChangePrice));
  look.addChild(price);
  genes_mcbtn_submity = submit.y();

  for (const Category& category : kCategories) {
    zembra::Movie& tab = childMovie(*genes_mc, category.tab);
    showButtonFrame(tab, category.type == category_);
    const std::string type = category.type;
    tab.addEventListener(engine::Event::TOUCH, [this, &tab, type](engine::Event& e) {
      if (releasedOn(e, tab))
        chooseCategory(type);
    });
  }
  tintBackdrop(*genes_mc, categoryOf(category_));

  for (const Category& category : kCategories) {
    auto container = std::make_shared<engine::Sprite>();
    container->setName(category.container);
    container->setVisible(category.type == category_);
    genes_mc->addChild(container);
    for (std::size_t i = 0; i < _player->skills.size(); ++i) {
      const Gene& gene = _player->skills[i];
      if (gene.type != category.type)
        continue;
      for (std::size_t k = 0; k < gene.gene.dependence.size(); ++k) {
        auto line = std::make_shared<engine::Quad>(1, 3, kWhite);
        line->setName("skill" + std::to_string(i) + "dependence" + std::to_string(k));
        line->setTouchable(false);
        container->addChild(line);
      }
    }
    for (std::size_t i = 0; i < _player->skills.size(); ++i)
      if (_player->skills[i].type == category.type)
        addGeneIcon(_player->skills[i], static_cast<int>(i), *container);
  }
  for (const Gene& gene : _player->skills)
    if (zembra::Movie* icon = geneIcon(gene.id))
      animateQuad(*icon);

  pressButton(submit, "", [this] {
    const GeneActionResult result = actions().mutate(gene_currentSelected);
    if (result.tutorialStep)
      hideTutorialTip();
    if (result.outcome == GeneActionOutcome::NoGems)
      Game::inst->_ui->showYesNo(true, "nogems", "showShopGemsPack1");
    else
      geneActionDone();
  });
  addCaption(submit, "btn_mutate", "green", 0);
  pressButton(look, "", [this] {
    if (actions().changeLook(gene_currentSelected).outcome == GeneActionOutcome::NoMoney)
      Game::inst->_ui->showYesNo(true, "nomoney", "showShopMoneyPack1");
    else
      geneActionDone();
  });
  pressButton(upgrade, "", [this] {
    if (actions().upgrade(gene_currentSelected).outcome == GeneActionOutcome::NoGems)
      Game::inst->_ui->showYesNo(true, "nogems", "showShopGemsPack1");
    else
      geneActionDone();
  });
  addCaption(upgrade, "btn_upgrade", "whiteblue", 0);
  selectGene("", true);
}

// The skill's tooltip shows while a finger is down on its icon.
void WindowsScene::onSkillIconButtonTriggered(engine::Event& event) {
  zembra::Movie& icon = childMovie(*geneInfo_, "skillicon_mc");
  auto& touch = static_cast<engine::TouchEvent&>(event);
  const auto* tip = std::any_cast<std::pair<std::string, std::string>>(&icon.tmpObj);
  if (tip && touch.getTouch(icon, engine::TouchPhase::Began))
    Game::inst->_ui->showTip(true, tip->first, tip->second, kSkillTipX, kSkillTipY);
  else if (touch.getTouch(icon, engine::TouchPhase::Ended))
    Game::inst->_ui->showTip(false);
}

void WindowsScene::addGeneIcon(const Gene& gene, int index, engine::DisplayObjectContainer& container) {
  auto icon = _playerMovieCreator->createMovie("genes_icon");
  icon->setName(gene.gene.icon);
  const double x = kGridX + kGridStep * gene.gene.position.i;
  const double y = kGridY + kGridStep * gene.gene.position.j;
  icon->setPosition(x, y);
  icon->tmpObj = GeneIconRecord{x, y, x, y, index, gene.type};
  showLabel(childMovie(*icon, "icon"), gene.gene.icon);
  auto marks = textField("upgrade_txt", -30, -30, 60, 20, "A_Machine", 14);
  marks->setRotation(-std::numbers::pi / 2);
  marks->setFilters({engine::DropShadowFilter{}});
  icon->addChild(marks);
  container.addChild(icon);
  setGeneState(*icon, gene);
  zembra::Movie* movie = icon.get();
  icon->addEventListener(engine::Event::TOUCH, [this, movie, id = gene.id](engine::Event& e) {
    if (!releasedOn(e, *movie) || !LabTutorial(Game::inst->gameVars.tutorial).geneTapAllowed(id))
      return;
    Game::soundManager->playSound("selectGene");
    selectGene(id);
  });
}

// Decides the icon's state and marks from the gene, the creature's level and the gems.
void WindowsScene::setGeneState(zembra::Movie& icon, const Gene& gene) {
  const GeneActions rules = actions();
  GeneIconRecord& record = recordOf(icon);
  record.star = false;
  record.nomoney = false;
  if (gene.upgrade > 0)
    fieldIn(icon, "upgrade_txt").setText(upgradeMarks(gene.upgrade));
  setMarks(icon, false, false, false, false);
  if (gene.enabled) {
    record.currentState = "mutated_nonew";
    record.star = rules.wearsLook(gene);
    icon.goTo(gene.id == gene_currentSelected ? "selected" : "mutated");
    icon.playChildrenOnly();
  } else if (gene.justAdded) {
    record.currentState = "mutated_new";
    icon.goTo("idle");
    icon.playChildrenOnly();
  } else if (rules.isLocked(gene)) {
    record.currentState = "idle_lock";
    icon.goTo("idle").stop();
  } else {
    record.currentState = "idle_nolock";
    record.nomoney = !rules.isAffordable(gene);
    icon.goTo("idle");
    icon.playChildrenOnly();
  }
  setMarks(icon, record.currentState == "idle_lock", record.currentState == "mutated_new", record.star, record.nomoney);
}

void WindowsScene::updateGenes() {
  for (const Gene& gene : _player->skills)
    if (zembra::Movie* icon = geneIcon(gene.id))
      setGeneState(*icon, gene);
}

void WindowsScene::showStoredState(zembra::Movie& icon) {
  const GeneIconRecord& record = recordOf(icon);
  const bool locked = record.currentState == "idle_lock";
  icon.goTo(record.currentState == "mutated_nonew" ? "mutated" : "idle");
  if (locked)
    icon.stop();
  else
    icon.playChildrenOnly();
  setMarks(icon, locked, record.currentState == "mutated_new", record.star, record.nomoney);
}

void WindowsScene::genesShow() {
  selectGene();
  for (const Category& category : kCategories) {
    zembra::Movie& tab = childMovie(*genes_mc, category.tab);
    const std::string badge = std::string("new_one_") + category.type;
    engine::DisplayObjectContainer& window = *genes_mc;
    if (checkIfWeCanUpgrade(category.type)) {
      if (!window.getChildByName(badge))
        addBadge(*_movieCreator, window, badge, tab.x() + 60, tab.y());
    } else {
      removeNamed(window, badge);
    }
  }
}

void WindowsScene::animateGene(zembra::Movie& icon) {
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

// Re-aims the lines from this icon to each gene it requires.
void WindowsScene::animateQuad(zembra::Movie& icon) {
  const GeneIconRecord& record = recordOf(icon);
  const Gene& gene = _player->skills[static_cast<std::size_t>(record.i)];
  auto* container = icon.parent();
  for (std::size_t k = 0; k < gene.gene.dependence.size(); ++k) {
    auto* line = container->getChildByName("skill" + std::to_string(record.i) + "dependence" + std::to_string(k));
    zembra::Movie* required = geneIcon(gene.gene.dependence[k]);
    if (!line || !required)
      continue;
    const double dx = required->x() - icon.x();
    const double dy = required->y() - icon.y();
    line->setPosition(icon.x(), icon.y());
    line->setRotation(0);
    line->setWidth(std::round(std::hypot(dx, dy)));
    line->setRotation(std::atan2(dy, dx));
  }
}

void WindowsScene::selectGene(const std::string& what, bool stopAnimations) {
  if (!what.empty() && LabTutorial(Game::inst->gameVars.tutorial).onGeneSelected()) {
    hideTutorialTip();
    showTutorialTip(Game::inst->_txt->text("tut_clickMutate"), 470, 415, "bottom-right", kClickMutateDelay);
  }
  gene_currentSelected.clear();
  for (const Category& category : kCategories) {
    engine::DisplayObjectContainer& container = categoryContainer(category.type);
    for (const auto& child : container.children()) {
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
  }
  _clock.juggler().removeTweens(geneInfo_.get());
  _clock.tween(geneInfo_, kTween,
               {.x = 0,
                .scaleX = 0.4,
                .scaleY = 1,
                .alpha = 0,
                .transition = engine::transitions::easeOutBack,
                .onComplete = what.empty() ? std::function<void()>{} : [this, what] {
                  if (const Gene* gene = _player->returnSkillById(what))
                    setupGeneInBottle(*gene);
                }});
  for (const char* button : {"btn_submit", "btn_upgrade", "btn_change_look"})
    genes_mc->getChildByName(button)->setVisible(false);
  if (what.empty())
    return;

  gene_currentSelected = what;
  zembra::Movie* selected = geneIcon(what);
  if (!selected)
    return;
  const Gene& gene = *_player->returnSkillById(what);
  GeneIconRecord& chosen = recordOf(*selected);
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
  setMarks(*selected, chosen.currentState == "idle_lock", gene.justAdded, chosen.star, chosen.nomoney);
  if (chosen.currentState == "idle_lock")
    childMovie(*selected, "lock").stop();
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
    }
    _clock.tween(icon->shared_from_this(), kTween,
                 {.x = record.x,
                  .y = record.y,
                  .transition = engine::transitions::easeOut,
                  .onUpdate = [this, icon] { animateQuad(*icon); },
                  .onComplete = [this, icon] { animateGene(*icon); }});
  }
}

void WindowsScene::chooseCategory(const std::string& type) {
  LabTutorial tutorial(Game::inst->gameVars.tutorial);
  if (!tutorial.tabAllowed(type))
    return;
  Game::soundManager->playSound("click");
  hideTutorialTip();
  if (tutorial.onTabChosen(type))
    showTutorialTip(Game::inst->_txt->text("tut_clickGene"), 385, 300, "top-left");
  selectGene();
  category_ = type;
  const Category& chosen = categoryOf(type);
  for (const Category& category : kCategories) {
    categoryContainer(category.type).setVisible(&category == &chosen);
    showButtonFrame(childMovie(*genes_mc, category.tab), &category == &chosen);
  }
  tintBackdrop(*genes_mc, chosen);
}

bool WindowsScene::checkIfWeCanUpgrade(const std::string& specificType) const {
  return actions().canMutate(specificType);
}

void WindowsScene::checkNewButton() {
  zembra::Movie& button = childMovie(*lab_mc, "btn_genes");
  if (checkIfWeCanUpgrade()) {
    if (!button.getChildByName("new_one")) {
      const engine::Rectangle box = button.getBounds(&button);
      addBadge(*_movieCreator, button, "new_one", box.x + box.width / 2, box.y + box.height / 2);
    }
  } else {
    removeNamed(button, "new_one");
  }
}

void WindowsScene::slideIn(zembra::Movie& button) {
  _clock.juggler().removeTweens(&button);
  button.setVisible(true);
  button.setY(kButtonHidden);
  _clock.tween(button.shared_from_this(), kTween,
               {.y = genes_mcbtn_submity, .transition = engine::transitions::easeOutBack});
}

void WindowsScene::setupGeneInBottle(const Gene& skill) {
  const GeneActions rules = actions();
  const Text& txt = *Game::inst->_txt;
  zembra::Movie& icon = childMovie(*geneInfo_, "icon_mc");
  showLabel(childMovie(icon, "icon"), skill.gene.icon);

  zembra::Movie& skillIcon = childMovie(*geneInfo_, "skillicon_mc");
  skillIcon.setVisible(skill.active.has_value());
  engine::TextField& desc = fieldIn(*geneInfo_, "desc_txt");
  if (skill.active) {
    showLabel(childMovie(skillIcon, "icon"), skill.active->icon);
    skillIcon.tmpObj = std::pair{txt.text(skill.active->name), txt.text(skill.active->txt)};
  }
  desc.setBoxSize(desc.boxWidth(), skill.active ? 60 : 100);
  fieldIn(*geneInfo_, "name_txt").setText(txt.text(skill.gene.name));
  desc.setText(txt.text(skill.gene.desc));
  fieldIn(icon, "upgrade_txt").setText(upgradeMarks(skill.upgrade));

  icon.setScale(kPanelIconScale);
  icon.setX(130);
  int restriction = 0;
  if (skill.enabled) {
    const bool worn = rules.wearsLook(skill);
    icon.goTo("mutated").stop();
    setMarks(icon, false, false, worn, false);
    if (!worn) {
      zembra::Movie& look = childMovie(*genes_mc, "btn_change_look");
      const double x = look.x();
      _clock.juggler().removeTweens(&look);
      look.setVisible(true);
      look.setX(x + kLookButtonShift);
      look.setAlpha(0);
      _clock.tween(look.shared_from_this(), kTween,
                   {.x = x, .alpha = 1, .transition = engine::transitions::easeOutBack});
      icon.setScale(kPanelIconSmall);
      icon.setX(110);
    }
  } else {
    icon.goTo("idle").stop();
    setMarks(icon, false, false, false, false);
    restriction = rules.levelRestriction(skill);
    if (rules.isLocked(skill))
      icon.getChildByName("lock")->setVisible(true);
    else
      slideIn(childMovie(*genes_mc, "btn_submit"));
  }

  engine::TextField& cost = fieldIn(*geneInfo_, "cost_txt");
  bool showCosts = true;
  if (!skill.enabled && skill.justAdded) {
    cost.setText(txt.text("freeMutation"));
    showCosts = false;
  } else if (!skill.enabled) {
    cost.setText(txt.text("mutationCost"));
  } else {
    cost.setText(txt.text("mutationComplete"));
    showCosts = rules.upgradeOffered(skill);
    if (showCosts) {
      slideIn(childMovie(*genes_mc, "btn_upgrade"));
      cost.setText(txt.text("upgradeCost"));
    }
  }
  for (int k = 0; k < 4; ++k) {
    const std::string n = std::to_string(k + 1);
    geneInfo_->getChildByName("cost" + n + "_mc")->setVisible(showCosts);
    engine::TextField& count = fieldIn(*geneInfo_, "cost" + n + "_txt");
    count.setVisible(showCosts);
    count.setText(std::to_string(skill.gene.cost[k]));
    engine::TextFormat format = count.format();
    format.color = skill.gene.cost[k] > Game::inst->gameVars.gems[k] ? kRed : kWhite;
    count.setFormat(format);
  }
  if (restriction != 0)
    cost.setText(txt.text("levelRestriction") + " " + std::to_string(restriction));

  geneInfo_->setVisible(true);
  _clock.juggler().removeTweens(geneInfo_.get());
  geneInfo_->setAlpha(0.2);
  geneInfo_->setScaleX(0.8);
  geneInfo_->setScaleY(1);
  geneInfo_->setX(140);
  _clock.tween(geneInfo_, kTween,
               {.x = 0, .scaleX = 1, .scaleY = 1, .alpha = 1, .transition = engine::transitions::easeOutBack});
}

// After a done action: the purse in the top bar, new icon states, nothing selected, the lab window and the
// station's animation.
void WindowsScene::geneActionDone() {
  updateUp();
  updateGenes();
  selectGene("", true);
  showWindow("lab", true);
  mutateCreature();
}

} // namespace scenes
