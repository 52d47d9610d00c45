#pragma once

#include <functional>
#include <memory>

namespace engine {
class DisplayObject;
class Event;
} // namespace engine

namespace zembra {
class Movie;
}

// The one touch-target slot that every button of the game shares: the deepest touchable object on which the last
// press began (possibly a picture inside a button or its caption).
inline std::weak_ptr<engine::DisplayObject> m_TouchTarget;

// Runs one touch event through the press pattern of `button`: a hover or a press shows the tap look, a press
// stores the object it touches in m_TouchTarget, a pointer that left or a release shows the default look. True
// when the press ends and the stage's hit test at the release point finds the very object the press touched.
// Both hit tests are made with the tap look shown, so that a press after a hover (a mouse) and one without (a
// finger) find the same picture of the button.
// `showTap(true)` shows the tap look and `showTap(false)` the default one; it may be empty.
bool pressCompleted(engine::Event& event, engine::DisplayObject& button,
                    const std::function<void(bool tap)>& showTap = {});

// True when the event ends a touch on `object` (toggles and cells that act on the release alone).
bool releasedOn(engine::Event& event, engine::DisplayObject& object);

// A button's look: a jump to "tap" or "default" followed by a stop, so that it never animates by itself.
void showButtonFrame(zembra::Movie& movie, bool tap);
