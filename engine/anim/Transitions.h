#pragma once

#include <string_view>

namespace engine {

// An easing curve: maps the elapsed ratio of a tween (0 to 1) to its progress (0 at the start, 1 at the end;
// Back and Elastic curves overshoot).
using Transition = double (*)(double ratio);

namespace transitions {

double linear(double ratio);
double easeIn(double ratio);
double easeOut(double ratio);
double easeInOut(double ratio);
double easeOutIn(double ratio);
double easeInBack(double ratio);
double easeOutBack(double ratio);
double easeInOutBack(double ratio);
double easeOutInBack(double ratio);
double easeInElastic(double ratio);
double easeOutElastic(double ratio);
double easeInOutElastic(double ratio);
double easeOutInElastic(double ratio);
double easeInBounce(double ratio);
double easeOutBounce(double ratio);
double easeInOutBounce(double ratio);
double easeOutInBounce(double ratio);

// The curve of that name ("linear", "easeOutBack", ...); throws std::invalid_argument("Invalid transition: <name>").
Transition byName(std::string_view name);

} // namespace transitions
} // namespace engine
