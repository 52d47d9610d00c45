#pragma once

// What a channel can do with a sound.
class IPlayable {
public:
  virtual ~IPlayable() = default;
  virtual void play() = 0;
  virtual void fadeIn() = 0;
  virtual void fadeOut() = 0;
  virtual void stop() = 0;
};
