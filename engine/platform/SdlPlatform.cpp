/*
 * Connects the game to the device through SDL: it holds SDL's video and event subsystems from
 * construction to destruction, turns queued SDL events into the platform's signals, and answers
 * queries about language, screen and system. Each poll drains the application and keyboard events
 * and then moves URL transfers on, while waitForEvent can sleep between polls. Storage is created
 * before analytics because the analytics file lives in its folder.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/Urls.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace engine {

namespace {

// SDL allocates the returned string, so it is copied into the path and then released with
// SDL_free.
std::filesystem::path prefPath(const std::string& org, const std::string& app) {
  char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!path)
    throw std::runtime_error(std::string("No folder for the game's data: ") + SDL_GetError());
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

} // namespace

double SdlPlatform::systemTimeMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

SdlPlatform::SdlPlatform(MainLoop& loop, const std::string& org, const std::string& app,
                         std::filesystem::path storageFolder, WallClock wallClock)
    : Platform(loop), adNetwork_(loop), videoAdNetwork_(loop), gameService_(loop) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("Cannot start SDL: ") + SDL_GetError());
  storage_ = std::make_unique<FileStorage>(storageFolder.empty() ? prefPath(org, app) : std::move(storageFolder));
  analytics_ = std::make_unique<JsonLinesAnalytics>(storage_->folder() / "analytics.jsonl");
  // Done last, as a constructor that throws runs no destructor, and the destructor is what takes
  // the clock out of the loop again.
  loop.setLocalClock(std::move(wallClock));
}

SdlPlatform::~SdlPlatform() {
  // The clock is removed so that the loop does not keep using it once the platform is gone, and
  // the screen saver is restored while SDL's video subsystem is still running.
  loop().setLocalClock({});
  setKeepAwake(false);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlPlatform::platformName() const {
  const std::string name = SDL_GetPlatform();
  if (name == "iOS")
    return "ios";
  if (name == "Android")
    return "android";
  return "desktop";
}

std::string SdlPlatform::languageCode() const {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales)
    return "en";
  // Only the first, most preferred locale counts. SDL ends the list with an entry whose language
  // is null, so an empty list gives "en"; "zh" with "TW" gives "zh-TW".
  std::string code = locales[0].language
                         ? deviceLanguageCode(locales[0].language, locales[0].country ? locales[0].country : "")
                         : "en";
  SDL_free(locales);
  return code;
}

ScreenSize SdlPlatform::screenSize() const {
  if (windowSize_)
    return *windowSize_;
  SDL_DisplayMode mode;
  // Until a window size is given, the first display's desktop mode counts; a failed query or an
  // empty mode falls back to 800 by 600.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
    trace(std::string("No display size: ") + SDL_GetError());
    return {800, 600};
  }
  return {mode.w, mode.h};
}

void SdlPlatform::setKeepAwake(bool on) {
  keepAwake_ = on;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

std::string SdlPlatform::serviceBackends() const {
  return "services: local ad networks (no network), analytics to " + analytics_->file().string() +
         ", local rating prompt and game service (no service)";
}

bool SdlPlatform::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    trace("Refused to open an address of scheme \"" + urlScheme(url) + "\"");
    return false;
  }
  return SDL_OpenURL(url.c_str()) == 0;
}

void SdlPlatform::showMessageBox(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
    trace(std::string("No message box: ") + SDL_GetError());
}

void SdlPlatform::beginTextInput() {
  SDL_StartTextInput();
}

void SdlPlatform::endTextInput() {
  SDL_StopTextInput();
}

bool SdlPlatform::textInputActive() const {
  return SDL_IsTextInputActive() == SDL_TRUE;
}

void SdlPlatform::poll() {
  // The second range also takes key releases and text composition events, which the default case
  // drops.
  takeSdlEvents({{SDL_QUIT, SDL_LOCALECHANGED}, {SDL_KEYDOWN, SDL_TEXTINPUT}}, [this](const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      requestExit();
      exiting.emit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      deactivated.emit();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      activated.emit();
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      // A held back key counts once, as its repeats are skipped; Backspace repeats go through, so
      // holding it keeps deleting while text input is on.
      if (event.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        backKey.emit();
      else if (SDL_IsTextInputActive() && key == SDLK_BACKSPACE)
        textEditKey.emit(TextEditKey::Backspace);
      else if (SDL_IsTextInputActive() && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
        textEditKey.emit(TextEditKey::Enter);
      break;
    }
    case SDL_TEXTINPUT:
      textInput.emit(std::string(event.text.text));
      break;
    default:
      break;
    }
  });
  urls_.poll();
}

void SdlPlatform::waitForEvent(double seconds) {
  // Between the ranges the platform and the window take; render resets stay queued for the window.
  SDL_FlushEvent(SDL_SYSWMEVENT);
  SDL_FlushEvents(SDL_LOCALECHANGED + 1, SDL_WINDOWEVENT - 1);
  SDL_FlushEvents(SDL_TEXTINPUT + 1, SDL_MOUSEMOTION - 1);
  // This span holds joystick, controller, touch and drop events, among others.
  SDL_FlushEvents(SDL_MOUSEWHEEL + 1, SDL_RENDER_TARGETS_RESET - 1);
  SDL_FlushEvents(SDL_RENDER_DEVICE_RESET + 1, SDL_LASTEVENT);
  // The wait is capped at one second: 0.25 gives 250 ms and 5 gives 1000, while a negative value
  // or less than a millisecond gives 0 and no sleep.
  const int ms = static_cast<int>(std::clamp(seconds * 1000, 0.0, 1000.0));
  // With a null event pointer SDL leaves the event that ends the wait in the queue, so the next
  // poll or the window still gets it.
  if (ms > 0)
    SDL_WaitEventTimeout(nullptr, ms);
}

} // namespace engine
