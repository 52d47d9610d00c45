#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObjectContainer;
class TextField;
} // namespace engine
namespace zembra {
class Movie;
}
class MovieCreator;

// What the two labs' windows share: named children of the "windows" art, buttons, captions and "new" badges.
namespace scenes {

// Throws when the art lacks the child.
zembra::Movie& childMovie(engine::DisplayObjectContainer& parent, const std::string& name);
// A text field the scene added, by name.
engine::TextField& fieldIn(engine::DisplayObjectContainer& parent, const std::string& name);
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

// The genes windows' four categories with their pool containers, tabs and backdrop tints (saturation, hue in
// degrees), in tab order.
struct GeneCategory {
  const char* type;
  const char* container;
  const char* tab;
  double saturation;
  double hue;
};
extern const GeneCategory geneCategories[4];
const GeneCategory& geneCategory(const std::string& type);
// Tints the window's "attack_monik" for the category; a new tint replaces the previous one.
void tintBackdrop(zembra::Movie& window, const GeneCategory& category);
// The badges of a gene icon.
void setGeneMarks(zembra::Movie& icon, bool lock, bool isNew, bool star, bool nomoney);
// "<", "<<" or "<<<" for a gene upgraded once to three times.
std::string upgradeMarks(int upgrade);
// A white label of the genes windows, named, at (x, y).
std::shared_ptr<engine::TextField> geneText(const std::string& name, double x, double y, double width, double height,
                                            const std::string& font, double size, bool centred = true);
// The bottle's sixteen DNA strands, 20 units apart, each four frames behind the one above.
void addDnaStrands(MovieCreator& movies, zembra::Movie& bottle);

} // namespace scenes
