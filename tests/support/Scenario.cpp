/*
 * Carries out the steps that scenarios share and reads their results from the driver's records,
 * the save slot and the game's objects.
 */
#include "Scenario.h"

#include "SaveSlot.h"
#include "battle/BattleEngine.h"
#include "engine/audio/RecordingBackend.h"
#include "model/SaveRecord.h"
#include "scenes/WindowsScene.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace fs = std::filesystem;

void Scenario::tap(std::string_view path) {
  driver.tap(path);
  driver.frame();
}

// Throws with the path when nothing is found, so callers need no null check. The reference does
// not keep the object alive.
engine::DisplayObject& Scenario::below(engine::DisplayObject& from, std::string_view path) {
  auto found = engine::Driver::findBelow(from, path);
  if (!found)
    throw std::runtime_error("nothing at " + std::string(path) + " below " + from.name());
  return *found;
}

nlohmann::json Scenario::savedRecord() {
  return decodedRecord(savedSlot());
}

std::vector<std::string> Scenario::sounds() const {
  std::vector<std::string> names;
  for (const auto& call : driver.sounds())
    if (call.kind == engine::RecordingBackend::Kind::Play)
      names.push_back(call.sound);
  return names;
}

int Scenario::played(std::string_view effect) const {
  const std::vector<std::string> names = sounds();
  // The whole name must match: "click" counts the plays of "click_sfx" and no others.
  return static_cast<int>(std::count(names.begin(), names.end(), std::string(effect) + "_sfx"));
}

int Scenario::traced(std::string_view fragment) const {
  const auto& lines = driver.traceLines();
  return static_cast<int>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

fs::path Scenario::screenshot(const std::string& name) {
  const fs::path path = screenshotPath(name);
  driver.screenshot(path.string());
  std::printf("screenshot: %s\n", path.c_str());
  return path;
}

int Scenario::dearestAffordableSkill(const BattleEngine& fight) {
  int best = 0;
  // With costs of 0, 3, 5 and 8 and an energy of 6, slot 1 is taken, then slot 2, and slot 3 is
  // too dear, so the answer is 2. Equal costs keep the lower slot. Slot 0 is never checked against
  // the energy.
  for (int slot = 1; slot < fight.skillSlots; ++slot)
    if (fight.cost(slot) <= fight.energy && fight.cost(slot) > fight.cost(best))
      best = slot;
  return best;
}

testing::AssertionResult Scenario::enterLabPastTutorials() {
  TutorialFlags& flags = game().gameVars.tutorial;
  // Set before the tap, because PLAY in a fresh game leads to the intro instead.
  flags.comix = true;
  flags.firstBattle = true;
  flags.lab_new = -1;
  tap("play_bt");
  // The scene pointer alone is not enough: the wait also needs the lab's player and the loading
  // overlay gone.
  return framesUntil(
      driver, [&] { return lab() && lab()->_player && !driver.tryFind("loading"); }, "the lab");
}

scenes::WindowsScene* Scenario::lab() const {
  // Null both when no scene is open and when the open one is another.
  return dynamic_cast<scenes::WindowsScene*>(game().mCurrentScene.get());
}
