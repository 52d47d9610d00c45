/*
 * Plays a movie's timeline. advanceTime turns elapsed time into a frame, updateFrame draws it on
 * the layers and emits labels, and the layers then advance their nested movies. goTo uses the same
 * updateFrame with a dt of 0, which marks a jump. A jump asked for by a label listener is parked
 * in pendingFrame_ and made once the current change is finished. Looping between labels rests on
 * labelPassed listeners that start the next round.
 */
#include "zembra/display/Movie.h"

#include "engine/display/Event.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace zembra {

namespace {
// The whole frames in `time` seconds at `frameRate`, held within the 64-bit range (a damaged rate gives NaN).
std::int64_t wholeFrames(double time, double frameRate) {
  const double frames = std::trunc(time * frameRate);
  // Written as a negation so that NaN, for which every comparison is false, enters this branch and
  // gives 0. The limits matter because casting a double outside the integer range is undefined.
  if (!(frames > -9e18))
    return frames < 0 ? std::int64_t{-9000000000000000000} : 0;
  return frames < 9e18 ? static_cast<std::int64_t>(frames) : std::int64_t{9000000000000000000};
}
} // namespace

Movie::Movie(Key, std::shared_ptr<const MovieMold> src, double frameRate)
    : frameRate_(frameRate), src_(std::move(src)) {
  setName(src_->id);
}

std::shared_ptr<Movie> Movie::create(std::shared_ptr<const MovieMold> src, double frameRate, Library& library) {
  // The displays join the movie once it is owned: adding a child reaches its parent through shared_from_this.
  auto movie = std::make_shared<Movie>(Key{}, std::move(src), frameRate);
  // The layers keep references to the mold's keyframes, which src_ keeps alive as long as the
  // movie.
  const MovieMold& mold = *movie->src_;
  if (mold.flipbook()) {
    movie->layers_.reserve(1);
    movie->layers_.emplace_back(*movie, mold.layers.front(), library, true);
    movie->numFrames_ = mold.layers.front().frames();
  } else {
    movie->layers_.reserve(mold.layers.size());
    for (const auto& layer : mold.layers)
      movie->layers_.emplace_back(*movie, layer, library, false);
    movie->numFrames_ = mold.frames();
  }
  movie->duration_ = movie->numFrames_ / movie->frameRate_;
  // frame_ is still NO_FRAME, so frame 0 counts as a change and gets drawn.
  movie->updateFrame(0, 0);
  // A raw pointer, because a shared_ptr captured in the movie's own listener would keep the movie
  // alive forever.
  Movie* self = movie.get();
  movie->addEventListener(engine::Event::REMOVED_FROM_STAGE, {self, 0},
                          [self](engine::Event&) { self->dispatchRemoveFromJuggler(); });
  return movie;
}

std::int32_t Movie::extractFrame(const MoviePosition& position) const {
  if (const int* frame = std::get_if<int>(&position.value()))
    return *frame;
  const std::string& label = std::get<std::string>(position.value());
  const std::int32_t frame = src_->frameOfLabel(label);
  if (frame == NO_FRAME)
    throw std::runtime_error("No such label '" + label + "'");
  return frame;
}

Movie& Movie::playOnce() {
  return playTo(LAST_FRAME);
}

Movie& Movie::goTo(const MoviePosition& position) {
  updateFrame(extractFrame(position), 0);
  return *this;
}

Movie& Movie::playTo(const MoviePosition& position) {
  stopAt(position);
  return play();
}

Movie& Movie::stopAt(const MoviePosition& position) {
  stopFrame_ = extractFrame(position);
  return *this;
}

Movie& Movie::play() {
  // Starting on the stop frame stops at once, without an event. This is why playTo sets the stop
  // frame before it calls play.
  state_ = frame_ == stopFrame_ ? STOPPED : PLAYING;
  return *this;
}

Movie& Movie::stop() {
  state_ = STOPPED;
  return *this;
}

Movie& Movie::playChildrenOnly() {
  state_ = PLAYING_CHILDREN_ONLY;
  return *this;
}

void Movie::addedToLayer() {
  goTo(0);
  // A playing parent advances its layers right after drawing them, so without this the movie would
  // leave frame 0 in the same tick.
  skipAdvanceTime_ = true;
}

void Movie::updateFrame(std::int32_t newFrame, double dt) {
  // Checked before parking, so a bad jump throws to the listener that asked for it.
  if (newFrame < 0 || newFrame >= numFrames_)
    throw std::runtime_error(fmt::format("Invalid frame [frame={} validRange=0-{}]", newFrame, numFrames_ - 1));
  if (isUpdatingFrame_) {
    // Only the last parked jump survives; a later one overwrites it.
    pendingFrame_ = newFrame;
    return;
  }
  pendingFrame_ = NO_FRAME;
  isUpdatingFrame_ = true;
  // A listener that throws must not leave the movie believing it is still inside this change.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{isUpdatingFrame_};

  const bool isGoTo = dt <= 0;
  // The first test catches a full round that ends on a later frame: with 10 frames at 10 per
  // second, 1.2 seconds from frame 3 ends on frame 5. The second catches any step back, including
  // a backward goTo, since the layers can only search forwards.
  const bool wrapped = dt >= duration_ || newFrame < frame_;
  if (newFrame != frame_) {
    if (wrapped)
      for (auto& layer : layers_)
        layer.movieLooped();
    for (auto& layer : layers_)
      layer.drawFrame(newFrame);
  }
  // A jump sets the clock to the start of its frame, so playback continues from there.
  if (isGoTo)
    playTime_ = newFrame / frameRate_;
  const std::int32_t oldFrame = frame_;
  // Set before the labels go out, so listeners already see the new frame.
  frame_ = newFrame;
  if (isGoTo)
    announceLabels(newFrame);
  else
    announcePassedLabels(oldFrame + 1 == numFrames_ ? 0 : oldFrame + 1,
                         std::int64_t{newFrame} - oldFrame + (wrapped ? numFrames_ : 0));
  // Cleared before the parked jump is made, or that call would only park itself again.
  isUpdatingFrame_ = false;
  if (pendingFrame_ != NO_FRAME)
    updateFrame(pendingFrame_, 0);
}

void Movie::announceLabels(std::int32_t frame) {
  announcePassedLabels(frame, 1);
}

void Movie::announcePassedLabels(std::int32_t first, std::int64_t count) {
  const LabelTable& labels = src_->labels;
  std::int64_t from = first;
  // Each pass covers a stretch up to the last frame and then restarts at 0: first 9 with count 3
  // in 10 frames gives 9 to 9, then 0 to 1. A parked jump ends the announcement, and the remaining
  // labels are not emitted.
  while (count > 0 && pendingFrame_ == NO_FRAME) {
    const std::int64_t to = std::min<std::int64_t>(numFrames_ - 1, from + count - 1);
    for (auto it = labels.lower_bound(static_cast<std::int32_t>(from)); it != labels.end() && it->first <= to; ++it)
      for (const auto& label : it->second) {
        if (pendingFrame_ != NO_FRAME)
          return;
        labelPassed.emit(label);
      }
    count -= to - from + 1;
    from = 0;
  }
}

void Movie::advanceTime(double dt) {
  if (dt < 0)
    throw std::runtime_error(fmt::format("Invalid time [dt={}]", dt));
  if (skipAdvanceTime_) {
    skipAdvanceTime_ = false;
    return;
  }
  if (state_ == STOPPED)
    return;
  // A "MOVIE_STOPED" listener may take the last reference to this movie.
  const auto keep = weak_from_this().lock();
  // A one-frame movie has no timeline to move, but its layers still advance below.
  if (state_ == PLAYING && numFrames_ > 1) {
    playTime_ += dt;
    // Kept unwrapped, so that the stop test can count frames across the end of the movie.
    const double timeReached = playTime_;
    if (playTime_ >= duration_)
      playTime_ = std::fmod(playTime_, duration_);
    auto newFrame =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(wholeFrames(playTime_, frameRate_), 0, numFrames_ - 1));
    if (stopFrame_ != NO_FRAME) {
      // With 10 frames, frame 8 and stop frame 2, the stop lies 10 - 8 + 2 = 4 frames ahead. At 10
      // frames per second, an unwrapped time of 1.25 gives 12 - 8 = 4 elapsed, so playback stops.
      const std::int64_t remaining =
          frame_ <= stopFrame_ ? std::int64_t{stopFrame_} - frame_ : std::int64_t{numFrames_} - frame_ + stopFrame_;
      const std::int64_t elapsed = wholeFrames(timeReached, frameRate_) - frame_;
      if (elapsed >= remaining) {
        state_ = STOPPED;
        newFrame = stopFrame_;
        // Goes out before updateFrame, so its listeners still see the old frame number.
        dispatchEventWith(MOVIE_STOPED, true);
      }
    }
    updateFrame(newFrame, dt);
  }
  for (auto& layer : layers_)
    layer.advanceTime(dt);
}

engine::Rectangle Movie::getBounds(const engine::DisplayObject* targetSpace) const {
  std::optional<engine::Rectangle> result;
  for (const auto& layer : layers_)
    layer.expandBounds(targetSpace, result);
  if (result)
    return *result;
  // No layer had bounds to give, so the result is an empty rectangle at the movie's own origin.
  const engine::Point origin = transformationMatrixTo(targetSpace).apply({0, 0});
  return {origin.x, origin.y, 0, 0};
}

void Movie::loopBetweenFrames(const std::string& fromFrame, const std::string& toFrame) {
  loopFromFrame_ = fromFrame;
  loopToFrame_ = toFrame;
  // Jumps before connecting, so that labels announced by this jump cannot end the round at once.
  goTo(fromFrame);
  labelPassed.connect(loopStepKey(), [this](const std::string& label) {
    if (label == loopToFrame_) {
      labelPassed.disconnect(loopStepKey());
      loopBetweenFrames(loopFromFrame_, loopToFrame_);
    }
  });
  playTo(toFrame);
  // Overrides the state play chose. When a label listener starts the next round, the jump back is
  // still parked and frame_ is already the stop frame, so play has just set STOPPED.
  state_ = PLAYING;
}

void Movie::stopLoopingBetweenFrames() {
  stop();
  loopToFrame_.clear();
  loopFromFrame_.clear();
  playToFrame_.clear();
  labelPassed.disconnect(loopStepKey());
  labelPassed.disconnect(playThenLoopStepKey());
}

void Movie::playThenLoop(const std::string& fromFrame, const std::string& toFrame, const std::string& loopFromFrame,
                         const std::string& loopToFrame) {
  // Must come first: it removes listeners left from an earlier loop and clears the names that are
  // stored next.
  stopLoopingBetweenFrames();
  playToFrame_ = toFrame;
  loopFromFrame_ = loopFromFrame;
  loopToFrame_ = loopToFrame;
  goTo(fromFrame);
  // Runs the opening stretch once; its end label then hands over to the loop, whose own listener
  // takes over from there.
  labelPassed.connect(playThenLoopStepKey(), [this](const std::string& label) {
    if (label == playToFrame_) {
      labelPassed.disconnect(playThenLoopStepKey());
      loopBetweenFrames(loopFromFrame_, loopToFrame_);
    }
  });
  playTo(toFrame);
  state_ = PLAYING;
}

} // namespace zembra
