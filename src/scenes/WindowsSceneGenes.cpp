// The genes window of the lab: the four gene trees, the selection and the info panel with its actions.
#include "engine/display/Filter.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "model/creatures/LabTutorial.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/LabButtons.h"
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

constexpr double kPanelIconSmall = 1.3;
constexpr double kLookButtonShift = 100;
constexpr double kTween = 0.5;
constexpr double kClickMutateDelay = 0.75;
constexpr double kSkillTipX = 665;
constexpr double kSkillTipY = 333;
constexpr std::uint32_t kRed = 0xE03030;
constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

// Makes a new rules object for every call from the current player, game variables and texts; the
// lambda is how an action saves the game.
GeneActions WindowsScene::actions() const {
  return GeneActions(*_player, Game::inst->gameVars, *Game::inst->_txt, [] { Game::inst->writeSO(); });
}

// Builds the panel, the action buttons and the trees, and ends with an empty selection. That last
// call finds the three buttons by name, and setupGeneInBottle later finds the cost fields the same
// way, so names given here have to match theirs.
void WindowsScene::setupGenes() {
  zembra::Movie& back = childMovie(*genes_mc, "btn_back");
  addCaption(back, "btn_back", "orange", 0);
  pressButton(back, "click", [this] {
    LabTutorial(Game::inst->gameVars.tutorial).onGenesBack();
    selectGene("", true);
    showWindow("lab", true);
  });

  zembra::Movie& bottle = childMovie(*genes_mc, "bottle");
  addDnaStrands(*_movieCreator, bottle);

  addGeneInfo(232, {kSkillTipX, kSkillTipY});
  zembra::Movie& icon = childMovie(*geneInfo_, "icon_mc");
  icon.addChild(geneText("upgrade_txt", -30, -30, 60, 20, "A_Machine", 14));
  // Three lines of stats in the room left beside a skill icon: they shrink rather than run over it.
  fieldIn(*geneInfo_, "desc_txt").setAutoScale(true);
  const std::string& font = Game::inst->currentFontFamily;
  geneInfo_->addChild(geneText("cost_txt", 10, 262, 240, 24, font, 15));
  const char* gemIcons[] = {"main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41", "main_menu_up_item51"};
  // Names count from 1 while costs and gems are indexed from 0: k = 2 makes cost3_mc at x 150 and
  // cost3_txt at x 164, which later show cost[2].
  for (int k = 0; k < 4; ++k) {
    auto gem = _movieCreator->createMovie(gemIcons[k]);
    gem->setName("cost" + std::to_string(k + 1) + "_mc");
    gem->setPosition(30 + 60 * k, 305);
    geneInfo_->addChild(gem);
    geneInfo_->addChild(geneText("cost" + std::to_string(k + 1) + "_txt", 44 + 60 * k, 294, 30, 22, "A_Machine", 15));
  }

  zembra::Movie& submit = childMovie(*genes_mc, "btn_submit");
  zembra::Movie& upgrade = childMovie(*genes_mc, "btn_upgrade");
  zembra::Movie& look = childMovie(*genes_mc, "btn_change_look");
  for (zembra::Movie* button : {&submit, &upgrade, &look})
    button->setVisible(false);
  auto price = geneText("price_txt", 60, 14, 80, 30, "A_Machine", 20);
  price->setText(std::to_string(GeneActions::lookChangePrice));
  look.addChild(price);
  genes_mcbtn_submity = submit.y();

  setupTabs(geneCategory(category_));

  for (const GeneCategory& category : geneCategories) {
    engine::Sprite& container = addPool(category, category.type == category_);
    // i is the gene's place in the whole skills list, not within this category, because
    // animateQuad indexes the list with it. Lines join the container before the icons, so the
    // icons are drawn over them.
    for (std::size_t i = 0; i < _player->skills.size(); ++i) {
      const Gene& gene = _player->skills[i];
      if (gene.type != category.type)
        continue;
      for (std::size_t k = 0; k < gene.gene.dependence.size(); ++k) {
        // Starts 1 long and 3 thick; animateQuad stretches it to the distance between two icons. A
        // gene at index 7 with two requirements gets skill7dependence0 and skill7dependence1,
        // names that animateQuad rebuilds to find the lines.
        auto line = std::make_shared<engine::Quad>(1, 3, kWhite);
        line->setName("skill" + std::to_string(i) + "dependence" + std::to_string(k));
        line->setTouchable(false);
        container.addChild(line);
      }
    }
    for (std::size_t i = 0; i < _player->skills.size(); ++i)
      if (_player->skills[i].type == category.type)
        addGeneIcon(_player->skills[i], static_cast<int>(i), container);
  }
  // A separate pass once the trees are complete, since a gene may require one that comes later in
  // the list, and a line can be aimed only when both icons exist.
  for (const Gene& gene : _player->skills)
    if (zembra::Movie* icon = geneIcon(gene.id))
      animateQuad(*icon);

  // The selected gene is read at the moment of the press. A finished tutorial step removes its tip
  // whatever the outcome; NoGems opens the shop question and leaves the selection alone.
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

// Places the icon by column i and row j, so i = 2 gives x = gridX + 2 * gridStep. The record and
// the marks field have to exist before setGeneState, which uses both.
void WindowsScene::addGeneIcon(const Gene& gene, int index, engine::DisplayObjectContainer& container) {
  auto icon = _playerMovieCreator->createMovie("genes_icon");
  icon->setName(gene.gene.icon);
  const double x = gridX + gridStep * gene.gene.position.i;
  const double y = gridY + gridStep * gene.gene.position.j;
  icon->setPosition(x, y);
  icon->tmpObj = GeneIconRecord{x, y, x, y, index, gene.type};
  showLabel(childMovie(*icon, "icon"), gene.gene.icon);
  auto marks = geneText("upgrade_txt", -30, -30, 60, 20, "A_Machine", 14);
  marks->setRotation(-std::numbers::pi / 2);
  marks->setFilters({engine::DropShadowFilter{}});
  icon->addChild(marks);
  container.addChild(icon);
  setGeneState(*icon, gene);
  zembra::Movie* movie = icon.get();
  // The listener holds a plain pointer because a shared one, stored inside the icon itself, would
  // keep the icon alive for good. The id is copied, so nothing here depends on where the gene lies
  // in memory later.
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
  // Cleared up front because the branches below set each flag in one case alone, and an old value
  // would otherwise survive a change of state.
  record.star = false;
  record.nomoney = false;
  if (gene.upgrade > 0)
    fieldIn(icon, "upgrade_txt").setText(upgradeMarks(gene.upgrade));
  setGeneMarks(icon, false, false, false, false);
  // The order of the tests is the priority: an owned gene is not shown as new or locked, nor a
  // just added one as locked. With enabled false and justAdded true the state is mutated_new, yet
  // the frame is idle.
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
  setGeneMarks(icon, record.currentState == "idle_lock", record.currentState == "mutated_new", record.star,
               record.nomoney);
}

void WindowsScene::updateGenes() {
  for (const Gene& gene : _player->skills)
    if (zembra::Movie* icon = geneIcon(gene.id))
      setGeneState(*icon, gene);
}

void WindowsScene::genesShow() {
  selectGene();
  for (const GeneCategory& category : geneCategories) {
    zembra::Movie& tab = childMovie(*genes_mc, category.tab);
    const std::string badge = std::string("new_one_") + category.type;
    engine::DisplayObjectContainer& window = *genes_mc;
    // The badge is looked up by name first, so opening the window again does not stack a second
    // one; it goes away once nothing in the category can be mutated.
    if (checkIfWeCanUpgrade(category.type)) {
      // On the tab's upper corner, below the top bar's counts.
      if (!window.getChildByName(badge))
        addBadge(*_movieCreator, window, badge, tab.x() + 60, tab.y() + 12);
    } else {
      removeNamed(window, badge);
    }
  }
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
    // The turn is undone first so that the width is set along an unturned line and equals its
    // length. For dx = 30 and dy = 40 the width becomes 50 and the angle about 0.93 radians.
    line->setRotation(0);
    line->setWidth(std::round(std::hypot(dx, dy)));
    line->setRotation(std::atan2(dy, dx));
  }
}

// With an empty id the tutorial is not told of a selection. The buttons are hidden either way, so
// those of the previous gene do not linger, and marks are redone only if selectIcon returns an
// icon.
void WindowsScene::selectGene(const std::string& what, bool stopAnimations) {
  if (!what.empty() && LabTutorial(Game::inst->gameVars.tutorial).onGeneSelected()) {
    hideTutorialTip();
    showTutorialTip(Game::inst->_txt->text("tut_clickMutate"), 470, 415, "bottom-right", kClickMutateDelay);
  }
  for (const char* button : {"btn_submit", "btn_upgrade", "btn_change_look"})
    genes_mc->getChildByName(button)->setVisible(false);
  // The panel folds to a narrow strip; every icon of the tree glides, so that its lines follow.
  zembra::Movie* selected = selectIcon(
      what, stopAnimations,
      {.x = 0, .scaleX = 0.4, .scaleY = 1, .alpha = 0, .transition = engine::transitions::easeOutBack}, true);
  if (!selected)
    return;
  const GeneIconRecord& chosen = recordOf(*selected);
  const bool locked = chosen.currentState == "idle_lock";
  setGeneMarks(*selected, locked, _player->returnSkillById(what)->justAdded, chosen.star, chosen.nomoney);
  if (locked)
    childMovie(*selected, "lock").stop();
}

// A tab the tutorial does not allow is ignored, without even a click sound. The old tip is hidden
// before the next one is shown, as the reverse order would remove the new tip.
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
  const GeneCategory& chosen = geneCategory(type);
  for (const GeneCategory& category : geneCategories) {
    // Compared by address, so geneCategory has to return an element of geneCategories itself; with
    // a copy no tree would be visible.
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
      // Measured in the button's own coordinates before the badge joins it, so the badge lands in
      // the middle: x = -50 and width 100 give 0.
      const engine::Rectangle box = button.getBounds(&button);
      addBadge(*_movieCreator, button, "new_one", box.x + box.width / 2, box.y + box.height / 2);
    }
  } else {
    removeNamed(button, "new_one");
  }
}

// An owned gene may offer a new look and an upgrade, a locked one shows its lock and no button,
// and one not locked offers the mutation. Buttons are turned on here but not off, which relies on
// selectGene having hidden them.
void WindowsScene::setupGeneInBottle(const Gene& skill) {
  const GeneActions rules = actions();
  const Text& txt = *Game::inst->_txt;
  fillGeneInfo(skill, txt.text(skill.gene.desc));
  zembra::Movie& icon = childMovie(*geneInfo_, "icon_mc");
  // Set back on each call, since the look case below shrinks and shifts the same icon.
  icon.setScale(panelIconScale);
  icon.setX(130);
  int restriction = 0;
  if (skill.enabled) {
    const bool worn = rules.wearsLook(skill);
    icon.goTo("mutated").stop();
    setGeneMarks(icon, false, false, worn, false);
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
    setGeneMarks(icon, false, false, false, false);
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
    // Red means the cost exceeds the gems held: 5 against 4 is red, 5 against 5 is white. Changing
    // only the color of the current format keeps its font and size.
    engine::TextFormat format = count.format();
    format.color = skill.gene.cost[k] > Game::inst->gameVars.gems[k] ? kRed : kWhite;
    count.setFormat(format);
  }
  // Comes last to replace the line chosen above. Zero means no level to report, and an owned gene
  // keeps it.
  if (restriction != 0)
    cost.setText(txt.text("levelRestriction") + " " + std::to_string(restriction));

  showGeneInfo(0.8, 1, 1);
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
