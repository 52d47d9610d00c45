#include "engine/anim/DelayedCall.h"

#include <cmath>

namespace engine {

DelayedCall::DelayedCall(std::function<void()> call, double delay)
    : call_(std::move(call)), delayUs_(std::llround(delay * 1e6)) {}

} // namespace engine
