#pragma once

#include "AppFolder.h"
#include "engine/core/MemoryStorage.h"
#include "engine/testing/Driver.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

class Game;
class Main;

// The real game booted headless on virtual time, on a private application folder that links the generated
// assets, and the waits and looks a player's touches need: whether a thing is drawn, frames until something
// holds, the overlay's windows cleared, the save record as last flushed.
class HeadlessGame {
public:
  explicit HeadlessGame(engine::DriverOptions options = {});
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Starts the game on `saved` (the save slot's entries of an earlier run) and runs frames until the title
  // screen is shown; throws std::runtime_error when it is not within 10 s.
  void boot(const engine::MemoryStorage::Entries& saved = {});
  Game& game() const;

  // Whether the object at `path` is on the stage and drawn: it and every container above it visible.
  bool shown(std::string_view path) const;
  // Whether the lab or the map is set up and no loading overlay lies over it.
  bool labReady() const;
  bool mapReady() const;
  // Runs frames of `step` seconds until `done` holds, at most `seconds` of virtual time; answers whether it held.
  bool runUntil(const std::function<bool()>& done, double seconds, double step = engine::Driver::kFrame);
  // Takes away the overlay's windows and tips that may lie over a screen on a player's road: the daily bonus
  // (closed by its collect button once it has credited the day), the rating question (answered no) and a
  // tutorial tip (taken away as the screens do). Throws std::runtime_error when the bonus never credits.
  void clearOverlays();

  // The save slot as last flushed, and its decoded main entry.
  engine::MemoryStorage::Entries savedSlot();
  nlohmann::json record();
  AppFolder& folder() { return folder_; }

  engine::Driver driver;

private:
  AppFolder folder_;
  std::unique_ptr<Main> main_;
};
