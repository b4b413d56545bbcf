/*
 * Steps the rotation speed within its limits and checks stored speeds.
 */
#include "puzzle/RotationSpeed.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float stepsUpBelow = 5.0f;
constexpr float stepsDownAbove = 0.3f;

} // namespace

float RotationSpeed::faster(float speed) {
    return speed < stepsUpBelow ? speed + step : speed;
}

float RotationSpeed::slower(float speed) {
    return speed > stepsDownAbove ? speed - step : speed;
}

// An infinite speed also gives the start speed, not the nearest limit.
float RotationSpeed::accepted(float stored) {
    return std::isfinite(stored) ? std::clamp(stored, slowest, fastest) : atStart;
}
