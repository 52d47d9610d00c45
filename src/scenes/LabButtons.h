#pragma once

#include <functional>
#include <string>

namespace engine {
class DisplayObjectContainer;
}
namespace zembra {
class Movie;
}
class MovieCreator;

// What the two labs' windows share: named children of the "windows" art, buttons, captions and "new" badges.
namespace scenes {

// Throws when the art lacks the child.
zembra::Movie& childMovie(engine::DisplayObjectContainer& parent, const std::string& name);
// A press-pattern button on "default" and "tap": `sound` (when not empty) plays and `action` runs on a release
// over it.
void pressButton(zembra::Movie& button, const std::string& sound, std::function<void()> action);
// The translated caption over a button, inset 20 units on each side; none in English.
void addCaption(zembra::Movie& button, const std::string& textKey, const std::string& color, double tilt);
// A "new_one" badge that takes no touches, named `name`, at (x, y) of `parent`.
void addBadge(MovieCreator& movies, engine::DisplayObjectContainer& parent, const std::string& name, double x,
              double y);
// Removes and frees the named child, when there is one.
void removeNamed(engine::DisplayObjectContainer& parent, const std::string& name);
// Jumps to the label and stops there; a label the art lacks leaves the movie as it is.
void showLabel(zembra::Movie& movie, const std::string& label);

} // namespace scenes
