/*
 * Plays the device for code that runs without one: it answers from values set beforehand, records
 * what the application asks to open or show, and raises device events through the platform's
 * signals when told to.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Trace.h"
#include "engine/platform/Urls.h"

#include <stdexcept>

namespace engine {

HeadlessPlatform::HeadlessPlatform(MainLoop& loop)
    : Platform(loop), urls_(loop), adNetwork_(loop), videoAdNetwork_(loop), gameService_(loop) {}

std::string HeadlessPlatform::serviceBackends() const {
  return "services: local ad networks, analytics in memory, local rating prompt and game service (headless)";
}

// A refusal outranks the code that was set, which is kept and returned again once the refusal is
// withdrawn.
std::string HeadlessPlatform::languageCode() const {
  if (languageRefused_)
    throw std::runtime_error(*languageRefused_);
  return languageCode_;
}

bool HeadlessPlatform::openUrl(const std::string& url) {
  if (!isOpenableUrl(url))
    return false;
  // An address opened twice is listed twice, in the order of the calls.
  openedUrls_.push_back(url);
  return true;
}

void HeadlessPlatform::showMessageBox(const std::string& title, const std::string& message) {
  messageBoxes_.push_back({title, message});
}

void HeadlessPlatform::typeText(const std::string& text) {
  if (textInputActive_)
    runGuarded([&] { textInput.emit(text); });
}

// Dropped while text input is off, just as typed text is, so beginTextInput() has to come first.
void HeadlessPlatform::pressEditKey(TextEditKey key) {
  if (textInputActive_)
    runGuarded([&] { textEditKey.emit(key); });
}

void HeadlessPlatform::activate() {
  runGuarded([&] { activated.emit(); });
}

void HeadlessPlatform::deactivate() {
  runGuarded([&] { deactivated.emit(); });
}

void HeadlessPlatform::exit() {
  runGuarded([&] { exiting.emit(); });
}

void HeadlessPlatform::pressBack() {
  runGuarded([&] { backKey.emit(); });
}

} // namespace engine
