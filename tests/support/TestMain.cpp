// The entry of every test binary, so that a binary behaves the same run by ctest or by hand: headless SDL drivers
// unless the caller chose others, and where the build keeps the generated assets and the sources.
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Caches that system libraries keep for the life of the process are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libSDL2\nleak:libdbus\n";
}

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("KORVAXA_ASSETS", KORVAXA_ASSETS_DIR, 0);
  setenv("KORVAXA_SOURCE", KORVAXA_SOURCE_DIR, 0);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
