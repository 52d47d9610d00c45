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
#include "sound/SoundManager.h"
#include "ui/PressPattern.h"
#include "ui/Ui.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"

#include <numbers>

namespace scenes {

namespace {

constexpr double kPoolX = 240;
// The pool's cells of a 3 x 5 grid, two crosses one above the other, in the order the draws fill them.
constexpr int kPoolCells[] = {1, 3, 4, 5, 7, 9, 10, 11, 13};
// A pressed gene follows the finger once its selection has grown it this far.
constexpr double kDragScale = 1.39;
// This position and the next are handed to addGeneInfo together with its 250, for the panel that
// describes the selected gene.
constexpr double kSkillTipX = 362;
constexpr double kSkillTipY = 338;
// The demonstration's end point is in the pool container's own space, since the icon is a child of
// that container. With the container at x 240, an icon at -55 stands at 185 in the container's
// parent.
constexpr double kDemoX = -55;
constexpr double kDemoY = 155;

// Builds the empty text for a gene's upgrade marks, a quarter turn round because the rotation is
// in radians. The pool icons fill theirs at once in addPoolIcon, while the info panel's icon
// starts blank.
std::shared_ptr<engine::TextField> upgradeText() {
  auto marks = geneText("upgrade_txt", -30, -30, 60, 20, "A_Machine", 14);
  marks->setRotation(std::numbers::pi / 2);
  return marks;
}

} // namespace

// Looks the icon up by gene id in the container of the gene's category, under the name addPoolIcon
// gave it. The result is null for a gene that was not drawn into the pool, so callers must test
// it; an index outside the skills throws.
zembra::Movie* WindowsModScene::poolIcon(int index) const {
  const Gene& gene = _player->skills.at(static_cast<std::size_t>(index));
  return dynamic_cast<zembra::Movie*>(categoryContainer(gene.type).getChildByName(gene.id));
}

// Slots count from 0 in the code and from 1 in the art, so slot 0 is "it1" and slot 7 is "it8".
zembra::Movie& WindowsModScene::holderSlot(int slot) const {
  return childMovie(childMovie(*genes_mc, "holder"), "it" + std::to_string(slot + 1));
}

void WindowsModScene::setupGenes() {
  zembra::Movie& back = childMovie(*genes_mc, "btn_back");
  addCaption(back, "btn_back", "orange", -5);
  pressButton(back, "click", [this] {
    // The base creature is cleared before the scene reloads, so the next visit finds the record
    // without one.
    record().baseCreature.clear();
    closeLater("WindowsModScene");
  });

  zembra::Movie& bottle = childMovie(*genes_mc, "bottle");
  addDnaStrands(*_movieCreator, bottle);
  addGeneInfo(250, {kSkillTipX, kSkillTipY});
  zembra::Movie& icon = childMovie(*geneInfo_, "icon_mc");
  icon.goTo("mutated").stop();
  setGeneMarks(icon, false, false, false, false);
  icon.addChild(upgradeText());

  zembra::Movie& submit = childMovie(*genes_mc, "btn_submit");
  // Submit stays hidden until dropGene fills the last empty slot and slides it in. Its laid-out
  // height is stored here, before that slide.
  submit.setVisible(false);
  genes_mcbtn_submity = submit.y();

  setupTabs(geneCategories[0]);

  zembra::Movie& holder = childMovie(*genes_mc, "holder");
  for (int slot = 0; slot < ModGenePicks::slots; ++slot) {
    zembra::Movie& frame = holderSlot(slot);
    const std::string& category = ModGenePicks::categoryOf(slot);
    // The frame number is the category's place in geneCategories plus one, so the first category
    // shows frame 1. The pointer subtraction holds only while geneCategory returns a reference
    // into that same array.
    frame.goTo(1 + static_cast<int>(&geneCategory(category) - geneCategories)).stop();
    zembra::Movie& color = childMovie(frame, "color");
    if (category == "attack")
      color.play();
    else
      color.goTo(1).stop();
    // The box is measured in the holder's space because the icon added below becomes the holder's
    // child, not the frame's. A box at x 100 and 60 wide puts the icon at x 130.
    const engine::Rectangle box = frame.getBounds(&holder);
    auto mc = _playerMovieCreator->createMovie("genes_icon");
    mc->setName("mc" + std::to_string(slot + 1));
    mc->setPosition(box.x + box.width / 2, box.y + box.height / 2);
    // The holder's icons only display a pick. Taking no touches, they never start a drag; a pick
    // is changed by dropping another pool gene on its slot.
    mc->setTouchable(false);
    mc->goTo("mutated").stop();
    setGeneMarks(*mc, false, false, false, false);
    mc->setVisible(false);
    holder.addChild(mc);
  }

  // All pools draw from the one logic generator, category after category, so reordering this loop
  // changes which genes a given generator state yields.
  engine::Random& random = Game::inst->logicRandom();
  for (const GeneCategory& category : geneCategories) {
    engine::Sprite& container = addPool(category, &category == &geneCategories[0]);
    container.setX(kPoolX);
    const std::vector<int> pool = ModGenePicks::drawPool(*_player, category.type, random);
    // The same k walks the drawn genes and kPoolCells, so a draw must not return more than the
    // nine cells listed there.
    for (std::size_t k = 0; k < pool.size(); ++k)
      addPoolIcon(pool[k], kPoolCells[k], container);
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
  // Cells are numbered row by row, three to a row, and stand two grid steps apart. Cell 7 is
  // column 1 of row 2, which gives gridX plus 5 steps and gridY plus 5 steps.
  const double x = gridX + (3 + 2 * (cell % 3)) * gridStep;
  const double y = gridY + (1 + 2 * (cell / 3)) * gridStep;
  icon->setPosition(x, y);
  GeneIconRecord record;
  // This is the icon's home: a release puts it back here and each round of the demonstration
  // starts from here.
  record.x = record._x = x;
  record.y = record._y = y;
  // The index into the player's skills is what picks_ stores, and poolIcon turns it back into this
  // icon.
  record.i = index;
  record.whatType = gene.type;
  record.currentState = "idle_nolock";
  // The record is copied into the icon, so it must be complete by now; later changes go through
  // recordOf.
  icon->tmpObj = record;
  showLabel(childMovie(*icon, "icon"), gene.gene.icon);
  auto marks = upgradeText();
  marks->setText(upgradeMarks(gene.upgrade));
  icon->addChild(marks);
  container.addChild(icon);
  // The listener holds a plain pointer because a shared one, kept by the icon's own listener,
  // would make the icon own itself and never be freed.
  zembra::Movie* movie = icon.get();
  icon->addEventListener(engine::Event::TOUCH, [this, movie](engine::Event& e) { onGeneTouched(*movie, e); });
}

// Selecting nothing first drops the delayed calls of an earlier demonstration, so reopening the
// window does not stack a second loop on the first. The demonstration and its tip are left out
// once the tutorial flag is set or when the attack pool has no second gene.
void WindowsModScene::genesShow() {
  selectGene();
  if (Game::inst->gameVars.tutorial.modchallenge || !firstOneMc)
    return;
  animateDrag(*firstOneMc);
  showTutorialTip("Drag genes to the container", 350, 350, "top-left");
}

// One round lasts two seconds: the icon jumps home at 0.5, sets off at 1 and arrives at 2, where
// the completion starts the next round. The ids of the waiting calls go into dragCalls_ so that
// selectGene can cancel them.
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
                                                      // Both calls of this round have run by now, so their
                                                      // ids are dropped before the next round adds its
                                                      // own.
                                                      dragCalls_.clear();
                                                      animateDrag(*movie);
                                                    }});
      },
      1));
}

// Cancels the demonstration before handing the name to selectIcon; an empty name selects no gene.
// The star is read from the record, so a gene already in the holder keeps its mark while selected.
void WindowsModScene::selectGene(const std::string& what, bool stopAnimations) {
  for (const std::uint32_t id : dragCalls_)
    _clock.juggler().removeByID(id);
  dragCalls_.clear();
  // The panel fades out to the left; only the icons pushed aside glide, the others wobble on.
  if (zembra::Movie* selected = selectIcon(
          what, stopAnimations, {.x = -30, .alpha = 0, .transition = engine::transitions::easeOutBack}, false))
    setGeneMarks(*selected, false, false, recordOf(*selected).star, false);
}

// Press selects, a move drags a grown gene, a release drops it where it was let go.
void WindowsModScene::onGeneTouched(zembra::Movie& icon, engine::Event& event) {
  auto& touches = static_cast<engine::TouchEvent&>(event);
  GeneIconRecord& record = recordOf(icon);
  // A gene in the holder can still be pressed to read its panel, but it is neither dragged nor
  // dropped again until another gene sends it back to idle.
  const bool placed = record.currentState == "mutated_nonew";
  if (touches.getTouch(icon, engine::TouchPhase::Began)) {
    hideTutorialTip();
    Game::soundManager->playSound("selectGene");
    selectGene(icon.name());
  } else if (auto moved = touches.getTouch(icon, engine::TouchPhase::Moved)) {
    if (placed || icon.scaleX() <= kDragScale)
      return;
    // The tweens go first, as one still running would pull the icon away from the finger on the
    // next frame.
    _clock.juggler().removeTweens(&icon);
    // The touch is read in the parent's space because that is the space setPosition works in.
    const engine::Point at = moved->location(*icon.parent());
    icon.setPosition(at.x, at.y);
  } else if (auto ended = touches.getTouch(icon, engine::TouchPhase::Ended)) {
    _clock.juggler().removeTweens(&icon);
    // The icon goes home whether or not the drop counts, so a missed drop needs no undoing.
    // dropGene judges by the release point, not by where the icon now stands.
    icon.setPosition(record.x, record.y);
    animateGene(icon);
    if (!placed)
      dropGene(icon, {ended->globalX, ended->globalY});
  }
}

// Finds the slot for the release point and the gene's type, then updates three things together:
// the pick, the pool icons' states and the holder's icon. A negative slot leaves all of them as
// they were.
void WindowsModScene::dropGene(zembra::Movie& icon, engine::Point release) {
  std::array<ModGenePicks::Point, ModGenePicks::slots> centres;
  for (int slot = 0; slot < ModGenePicks::slots; ++slot) {
    zembra::Movie& frame = holderSlot(slot);
    const engine::Rectangle box = frame.getBounds(&frame);
    // The centres are taken to global coordinates because the release point is global too.
    const engine::Point centre = frame.localToGlobal({box.x + box.width / 2, box.y + box.height / 2});
    centres[static_cast<std::size_t>(slot)] = {centre.x, centre.y};
  }
  GeneIconRecord& record = recordOf(icon);
  const int slot = ModGenePicks::dropSlot({release.x, release.y}, record.whatType, centres);
  if (slot < 0)
    return;
  // Read before the pick is placed, so the submit button slides in only when the last empty slot
  // is filled, not when a gene in a full holder is replaced.
  const bool wasComplete = picks_.complete();
  // A result of 0 or more is the index of the gene pushed out of the slot. Its pool icon becomes
  // idle and loses its star, so it can be dragged again.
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
  if (!wasComplete && picks_.complete())
    slideIn(childMovie(*genes_mc, "btn_submit"));
}

// Ends the selection, then shows one pool and one pressed tab. The chosen category is recognised
// by its address, which works because geneCategory returns an element of geneCategories. The
// holder slots that accept this category's genes play their colour while the others rest on frame
// 1.
void WindowsModScene::chooseCategory(const std::string& type) {
  Game::soundManager->playSound("click");
  hideTutorialTip();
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

void WindowsModScene::setupGeneInBottle(const Gene& skill) {
  fillGeneInfo(skill, modGeneIncrease(skill));
  showGeneInfo(0.7, 0.9, 0.9);
}

void WindowsModScene::onSubmit() {
  hideTutorialTip();
  // There is no test for a full holder here because the button appears only once every slot is
  // filled, and place swaps genes without emptying a slot. The creature must be created before the
  // reload, which reads the challenge anew.
  challenge().create(*_player, picks_.chosen(), Game::inst->logicRandom(), *Game::inst->_txt);
  Game::soundManager->playSound("click");
  closeLater("WindowsModScene");
}

} // namespace scenes
