/*
 * Walks the rotation speed from its start value to both ends of its range, one step at a time, and
 * checks that the speeds accepted from storage share those ends.
 */
#include "puzzle/RotationSpeed.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

int stepsUntilStill(float speed, float (*step)(float), float& reached) {
    int steps = 0;
    // A step that returns its own argument marks the end of the range and is not counted. The loop
    // relies on the step function settling on an exact value.
    for (float next = step(speed); next != speed; next = step(speed)) {
        speed = next;
        ++steps;
    }
    reached = speed;
    return steps;
}

TEST(RotationSpeed, StepsFromTheStartReachTheRangeAStoredSpeedIsTakenIn) {
    float fastest = 0.0f;
    float slowest = 0.0f;
    EXPECT_EQ(stepsUntilStill(RotationSpeed::atStart, RotationSpeed::faster, fastest), 41);
    EXPECT_EQ(stepsUntilStill(RotationSpeed::atStart, RotationSpeed::slower, slowest), 7);
    EXPECT_EQ(fastest, RotationSpeed::fastest);
    EXPECT_EQ(slowest, RotationSpeed::slowest);
    EXPECT_EQ(RotationSpeed::accepted(fastest), fastest);
    EXPECT_EQ(RotationSpeed::accepted(slowest), slowest);
}

TEST(RotationSpeed, AStoredSpeedIsBroughtIntoTheStepsRange) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Finite values outside the range go to the nearer end, but infinities and NaN fall back to
    // the start speed: infinity does not become the fastest.
    const struct {
        float stored;
        float taken;
    } cases[] = {
        {2.5f, 2.5f},
        {0.3f, 0.3f},
        {0.1f, RotationSpeed::slowest},
        {-4.0f, RotationSpeed::slowest},
        {5.1f, RotationSpeed::fastest},
        {5.2f, RotationSpeed::fastest},
        {infinity, RotationSpeed::atStart},
        {-infinity, RotationSpeed::atStart},
        {std::nanf(""), RotationSpeed::atStart},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RotationSpeed::accepted(c.stored), c.taken) << c.stored;
    }
}

} // namespace
