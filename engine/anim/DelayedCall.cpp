/*
 * Builds a delayed call, converting its seconds to integer microseconds once.
 */
#include "engine/anim/DelayedCall.h"

#include "engine/core/Microseconds.h"

namespace engine {

// Makes one call unless setRepeatCount follows.
DelayedCall::DelayedCall(std::function<void()> call, double delay)
    : call_(std::move(call)), delayUs_(microseconds(delay)) {}

} // namespace engine
