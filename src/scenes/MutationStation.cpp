/*
 * Drives the station movie through a mutation, with all motion put on the clock it is given. One
 * call lowers the lid, its completion starts the shaking, and the last shake runs the caller's
 * callback; raising the lid is a separate call for afterwards. Shake targets are measured from the
 * stored rest position rather than from where the station stands, so errors cannot add up. The
 * scheduled callbacks hold a bare pointer to this object, which must therefore outlive whatever is
 * still pending on the clock.
 */
#include "scenes/MutationStation.h"

#include "engine/anim/ClockScope.h"
#include "engine/core/Random.h"
#include "engine/display/Filter.h"
#include "game/Game.h"
#include "particles/ParticleManager.h"
#include "sound/SoundManager.h"
#include "zembra/display/Movie.h"

#include <stdexcept>

namespace {

constexpr int kShakes = 25;
constexpr double kShakeTime = 0.06;
// Seconds from the start of the descent, which takes 1 s, so the last two sounds fall into the
// shaking.
constexpr double kElectroTimes[] = {0.3, 0.7, 1.1, 1.5};

// The constructor takes its lid reference from here, so a station without a movie named "up"
// throws before the object exists.
zembra::Movie& lidOf(zembra::Movie& station) {
  auto* lid = dynamic_cast<zembra::Movie*>(station.getChildByName("up"));
  if (!lid)
    throw std::runtime_error("windows: the station has no lid 'up'");
  return *lid;
}

void smoke(zembra::Movie& station, double seconds) {
  Game::inst->particleManager->addBurstParticle(station, "smoke_lab", 100, 400, seconds);
}

} // namespace

MutationStation::MutationStation(zembra::Movie& station, engine::ClockScope& clock, engine::Random& random)
    : station_(station), lid_(lidOf(station)), clock_(clock), random_(random), restX_(station.x()),
      restY_(station.y()) {}

void MutationStation::mutateCreature(std::function<void()> shaken) {
  Game::soundManager->playSound("mutateStation");
  lid_.loopBetweenFrames("ani", "ani_stop");
  // A rise still under way would pull the lid the other way and, on ending, put it on "idle".
  clock_.juggler().removeTweens(&lid_);
  clock_.tween(lid_.shared_from_this(), 1,
               {.y = lidDown,
                .transition = engine::transitions::easeOut,
                .onComplete = [this, shaken = std::move(shaken)] { shakeStation(shaken); }});
  for (double at : kElectroTimes)
    clock_.delayCall([] { Game::soundManager->playSound("electro"); }, at);
}

void MutationStation::shakeStation(std::function<void()> shaken) {
  smoke(station_, 2);
  lidOnTop();
  // The moves are laid back to back on the clock, so the shaking lasts 25 x 0.06 s whatever the frame rate.
  for (int move = 0; move < kShakes; ++move)
    clock_.delayCall([this, move, shaken] { shakeMove(move, shaken); }, kShakeTime * move);
}

// Each axis lands 2 to 8 units from rest on a random side.
double MutationStation::offset() {
  // With draws of 0.25 and 0.8, u is -1.5 and the sign -1, which gives -3.5.
  const double u = random_.next() * 6 - 3;
  const double sign = random_.next() > 0.5 ? -1 : 1;
  return sign * (5 + u);
}

// Offsets are drawn when the move starts, not when it is scheduled. The final move draws none: it
// returns to rest and alone carries the callback.
void MutationStation::shakeMove(int move, const std::function<void()>& shaken) {
  const bool last = move == kShakes - 1;
  double x = restX_;
  double y = restY_;
  if (!last) {
    x += offset();
    y += offset();
  }
  clock_.tween(station_.shared_from_this(), kShakeTime,
               {.x = x,
                .y = y,
                .transition = engine::transitions::easeOutBack,
                .onComplete = last ? shaken : std::function<void()>{}});
}

// Ten moves, the tenth back to rest, whose completion starts the next round at the other speed:
// 0.6 s fast, then 5 s slow, and so on for as long as the clock runs.
void MutationStation::shakeStationABit(bool fast) {
  constexpr int kMoves = 10;
  const double step = fast ? 0.06 : 0.5;
  // x lies 1 to 3 units from rest when fast and half that when slow, y 1 to 3 units in both.
  const auto offset = [this](double scale) {
    const double v = random_.next() * 2 - 1;
    const double sign = random_.next() > 0.5 ? -1 : 1;
    // A draw of 0.75 makes v 0.5, so a slow x move goes 2.5 * 0.5 = 1.25 units.
    return sign * (2 + v) * scale;
  };
  for (int move = 0; move < kMoves; ++move)
    clock_.delayCall(
        [this, move, step, fast, offset] {
          const bool last = move == kMoves - 1;
          const double x = last ? restX_ : restX_ + offset(fast ? 1 : 0.5);
          const double y = last ? restY_ : restY_ + offset(1);
          clock_.tween(station_.shared_from_this(), step,
                       {.x = x,
                        .y = y,
                        .transition = engine::transitions::easeOutBack,
                        .onComplete = last ? [this, fast] { shakeStationABit(!fast); } : std::function<void()>{}});
        },
        step * move);
}

void MutationStation::rise() {
  smoke(station_, 0.5);
  lidOnTop();
  clock_.juggler().removeTweens(&lid_);
  clock_.tween(lid_.shared_from_this(), 1,
               {.y = lidUp, .transition = engine::transitions::easeIn, .onComplete = [this] {
                  // The frame loop begun at the descent ends first, so that it cannot carry the
                  // lid off "idle".
                  lid_.stopLoopingBetweenFrames();
                  lid_.goTo("idle").stop();
                }});
  Game::soundManager->playSound("steam1");
}

void MutationStation::lidOnTop() {
  // Adding a child that is already there moves it to the front.
  station_.addChild(lid_.shared_from_this());
}

void MutationStation::wearLook(zembra::Movie& creature, const std::vector<LookPart>& look, bool darken) {
  for (const LookPart& part : look) {
    // Parts that this creature movie lacks are skipped.
    auto* movie = dynamic_cast<zembra::Movie*>(creature.getChildByName(part.name));
    if (!movie)
      continue;
    movie->goTo(part.frame);
    if (darken && part.filter)
      movie->setFilters({engine::ColorMatrixFilter{}.tint(0x000000, 0.45)});
    movie->playChildrenOnly();
    // On its frame the head part holds that frame's variant alone.
    if (part.name == "head")
      for (int i = 0; i < movie->numChildren(); ++i)
        if (auto* head = dynamic_cast<zembra::Movie*>(movie->getChildAt(i).get()))
          head->loopBetweenFrames("stay", "stay_stop");
  }
  creature.loopBetweenFrames("stay", "stay_stop");
}
