#pragma once

#include "model/TutorialSteps.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class ColorMatrixFilter;
class DisplayObject;
class DisplayObjectContainer;
class TextField;
} // namespace engine
namespace zembra {
class Movie;
}

// What the map scene and its panels share: named children of the map's art, looks, captions and buttons.
namespace scenes::mapkit {

// The map zoomed out, every continent shown.
inline constexpr const char* kAll = "allContinents";
// The SECRET LAB dot's fixed map point.
inline constexpr double kLabX = 600;
inline constexpr double kLabY = 300;

bool onIos();
void playSound(const std::string& id);
const std::string& text(const std::string& key);
const TutorialFlags& tutorial();
// The steps of the record's tutorials that the map takes.
TutorialSteps tutorialSteps();

// Throws when the art lacks the child.
zembra::Movie& movieIn(const engine::DisplayObjectContainer& parent, std::string_view name);
engine::DisplayObject& childIn(const engine::DisplayObjectContainer& parent, std::string_view name);
void show(const engine::DisplayObjectContainer& parent, std::string_view name, bool visible);

// The grey of what is still locked or not yet won.
engine::ColorMatrixFilter desaturated();
// The blue glow of what the player may tap next.
void glow(engine::DisplayObject& object);
// A translated caption over button art; English shows the art's own word.
void caption(zembra::Movie& button, const std::string& key, const std::string& color, double degrees);
// Connects a press-pattern button to its action.
void onPress(zembra::Movie& button, std::function<void()> action);

} // namespace scenes::mapkit
