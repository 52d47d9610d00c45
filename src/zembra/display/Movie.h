#pragma once

#include "engine/anim/Animatable.h"
#include "engine/core/Signal.h"
#include "engine/display/Sprite.h"
#include "zembra/display/Layer.h"
#include "zembra/mold/MovieMold.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zembra {

class Library;

// A frame number or a frame label.
class MoviePosition {
public:
  MoviePosition(int frame) : value_(frame) {}
  MoviePosition(std::string label) : value_(std::move(label)) {}
  MoviePosition(const char* label) : value_(std::string(label)) {}
  const std::variant<int, std::string>& value() const { return value_; }

private:
  std::variant<int, std::string> value_;
};

// A movie symbol of a library on the display: its layers' displays as children, frames that advance with time at
// the library's frame rate, labelled frames, and playback that can stop at a frame or loop between two labels.
// Made by the library (always held by shared_ptr); top-level movies are advanced by the animation clock, nested
// ones by their parent.
class Movie : public engine::Sprite, public engine::Animatable {
public:
  static constexpr const char* FIRST_FRAME = "zembra.movie.FIRST_FRAME";
  static constexpr const char* LAST_FRAME = "zembra.movie.LAST_FRAME";
  // Dispatched on the movie, bubbling, when playback reaches its stop frame (the name is the game's own).
  static constexpr const char* MOVIE_STOPED = "MOVIE_STOPED";
  static constexpr std::int32_t NO_FRAME = -1;
  static constexpr std::int32_t STOPPED = 0;
  static constexpr std::int32_t PLAYING_CHILDREN_ONLY = 1;
  static constexpr std::int32_t PLAYING = 2;

  // Builds the layers' displays (nested symbols from `library`) and draws frame 0. Throws the library's errors for
  // a missing symbol and "Invalid frame ..." for a movie without frames.
  static std::shared_ptr<Movie> create(std::shared_ptr<const MovieMold> src, double frameRate, Library& library);

  // Free slots for the game; the runtime never touches them.
  std::int32_t tmpInt = 0;
  std::any tmpObj;

  std::int32_t frame() const { return frame_; }
  std::int32_t numFrames() const { return numFrames_; }
  std::int32_t state() const { return state_; }
  std::int32_t stopFrame() const { return stopFrame_; }

  Movie& playOnce();
  Movie& goTo(const MoviePosition& position);
  Movie& playTo(const MoviePosition& position);
  Movie& stopAt(const MoviePosition& position);
  Movie& play();
  Movie& stop();
  Movie& playChildrenOnly();

  void advanceTime(double dt) override;
  engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;

  void loopBetweenFrames(const std::string& fromFrame, const std::string& toFrame);
  void stopLoopingBetweenFrames();
  void playThenLoop(const std::string& fromFrame, const std::string& toFrame, const std::string& loopFromFrame,
                    const std::string& loopToFrame);

  // A layer switched to this movie: it shows frame 0 for one tick.
  void addedToLayer();

  // Every label of every frame the movie passes or jumps to.
  engine::Signal<const std::string&> labelPassed;

private:
  struct Key {};

public:
  Movie(Key, std::shared_ptr<const MovieMold> src, double frameRate);

private:
  std::int32_t extractFrame(const MoviePosition& position) const;
  void updateFrame(std::int32_t newFrame, double dt);
  void announceLabels(std::int32_t frame);
  void announcePassedLabels(std::int32_t first, std::int64_t count);
  engine::ListenerKey loopStepKey() const { return {this, 1}; }
  engine::ListenerKey playThenLoopStepKey() const { return {this, 2}; }

  std::string loopToFrame_, loopFromFrame_, playToFrame_;
  bool isUpdatingFrame_ = false;
  std::int32_t pendingFrame_ = NO_FRAME;
  std::int32_t frame_ = NO_FRAME;
  std::int32_t stopFrame_ = NO_FRAME;
  std::int32_t state_ = PLAYING;
  double playTime_ = 0;
  double duration_ = 0;
  std::vector<Layer> layers_;
  std::int32_t numFrames_ = 0;
  double frameRate_;
  std::shared_ptr<const MovieMold> src_;
  bool skipAdvanceTime_ = false;
};

} // namespace zembra
