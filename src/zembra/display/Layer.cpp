/*
 * Creates the displays of a layer up front as children of the movie, then switches between them by
 * visibility. drawFrame moves a keyframe cursor forward to the requested frame, swaps the visible
 * display if that calls for it, and writes the keyframe's plain or interpolated transform onto it.
 * The cursor does not search backwards there, so movieLooped must run before an earlier frame is
 * drawn.
 */
#include "zembra/display/Layer.h"

#include "engine/display/Sprite.h"
#include "zembra/display/Library.h"
#include "zembra/display/Movie.h"

#include <algorithm>

namespace zembra {

Layer::Layer(Movie& movie, const LayerMold& src, Library& library, bool flipbook)
    : keyframes_(src.keyframes), numFrames_(src.frames()), name_(src.name) {
  const bool showsSomething =
      std::any_of(keyframes_.begin(), keyframes_.end(), [](const KeyframeMold& kf) { return kf.ref.has_value(); });
  // An all-empty layer gets one blank sprite and leaves displays_ empty, which drawFrame takes as
  // nothing to do. A flipbook layer with keyframes takes the other branch even if none has a ref.
  if ((!flipbook && !showsSomething) || keyframes_.empty()) {
    currentDisplay_ = std::make_shared<engine::Sprite>();
    movie.addChild(currentDisplay_);
  } else {
    for (std::size_t i = 0; i < keyframes_.size(); ++i) {
      const KeyframeMold& kf = keyframes_[i];
      // Neighbouring keyframes with equal refs share one display, so a nested movie plays on
      // across them. Refs A, A, B, A give three displays, since only the direct neighbour is
      // compared.
      if (i > 0 && kf.ref == keyframes_[i - 1].ref) {
        displays_.push_back(displays_.back());
        continue;
      }
      std::shared_ptr<engine::DisplayObject> display;
      if (kf.ref)
        display = library.createDisplayObject(*kf.ref);
      else
        display = std::make_shared<engine::Sprite>();
      display->setVisible(false);
      movie.addChild(display);
      displays_.push_back(std::move(display));
    }
    currentDisplay_ = displays_.front();
    currentDisplay_->setVisible(true);
  }
  currentDisplay_->setName(name_);
}

void Layer::drawFrame(std::int32_t frame) {
  if (displays_.empty())
    return;
  // A layer shorter than its movie hides here: with 10 frames, from frame 10 on.
  if (frame >= numFrames_) {
    currentDisplay_->setVisible(false);
    keyframeIdx_ = keyframes_.size() - 1;
    needsKeyframeUpdate_ = true;
    return;
  }
  // Several keyframes can be passed in one draw: with indices 0, 5 and 9, a jump from frame 0 to 9
  // ends on the third.
  while (keyframeIdx_ + 1 < keyframes_.size() && keyframes_[keyframeIdx_ + 1].index <= frame) {
    ++keyframeIdx_;
    needsKeyframeUpdate_ = true;
  }
  if (needsKeyframeUpdate_ && displays_[keyframeIdx_] != currentDisplay_) {
    currentDisplay_->setName("");
    currentDisplay_->setVisible(false);
    if (auto* nested = dynamic_cast<Movie*>(displays_[keyframeIdx_].get()))
      nested->addedToLayer();
    currentDisplay_ = displays_[keyframeIdx_];
    currentDisplay_->setName(name_);
  }
  needsKeyframeUpdate_ = false;

  const KeyframeMold& kf = keyframes_[keyframeIdx_];
  engine::DisplayObject& d = *currentDisplay_;
  const bool last = keyframeIdx_ + 1 == keyframes_.size();
  if (last || frame == kf.index || !kf.tweened) {
    d.setX(kf.x);
    d.setY(kf.y);
    d.setScaleX(kf.scaleX);
    d.setScaleY(kf.scaleY);
    d.setSkewX(kf.skewX);
    d.setSkewY(kf.skewY);
    d.setAlpha(kf.alpha);
  } else {
    // With index 10, duration 4 and frame 11, p is 0.25. Ease 0.5 blends half of p * p, giving
    // 0.15625; a negative ease blends towards 1 - (1 - p) * (1 - p), which starts fast and slows
    // down.
    const KeyframeMold& next = keyframes_[keyframeIdx_ + 1];
    double p = static_cast<double>(frame - kf.index) / kf.duration;
    double e = kf.ease;
    double t = 0;
    if (e < 0) {
      t = 1 - (1 - p) * (1 - p);
      e = -e;
    } else if (e > 0) {
      t = p * p;
    }
    p = e * t + (1 - e) * p;
    d.setX(kf.x + (next.x - kf.x) * p);
    d.setY(kf.y + (next.y - kf.y) * p);
    d.setScaleX(kf.scaleX + (next.scaleX - kf.scaleX) * p);
    d.setScaleY(kf.scaleY + (next.scaleY - kf.scaleY) * p);
    d.setSkewX(kf.skewX + (next.skewX - kf.skewX) * p);
    d.setSkewY(kf.skewY + (next.skewY - kf.skewY) * p);
    d.setAlpha(kf.alpha + (next.alpha - kf.alpha) * p);
  }
  // Pivot and visibility are not interpolated; they hold the keyframe's value until the next one.
  d.setPivotX(kf.pivotX);
  d.setPivotY(kf.pivotY);
  d.setVisible(kf.visible);
}

void Layer::movieLooped() {
  keyframeIdx_ = 0;
  needsKeyframeUpdate_ = true;
}

void Layer::advanceTime(double dt) {
  // Nested movies on hidden keyframes stand still, as time reaches the current display alone.
  if (auto* animatable = dynamic_cast<engine::Animatable*>(currentDisplay_.get()))
    animatable->advanceTime(dt);
}

void Layer::expandBounds(const engine::DisplayObject* targetSpace, std::optional<engine::Rectangle>& result) const {
  if (keyframes_.empty() || !keyframes_[keyframeIdx_].ref)
    return;
  const engine::Rectangle bounds = currentDisplay_->getBounds(targetSpace);
  result = result ? engine::united(*result, bounds) : bounds;
}

} // namespace zembra
