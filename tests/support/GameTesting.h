#pragma once

#include "AppFolder.h"
#include "WaitLoop.h"

#include <functional>

namespace engine {
class Driver;
}

// Runs frames until the title screen is shown; throws std::runtime_error when it is not within 10 s.
void runUntilTitle(engine::Driver& driver);
// Runs frames until `done()` holds, failing after 10 s of frames.
testing::AssertionResult framesUntil(engine::Driver& driver, const std::function<bool()>& done, const char* what);
