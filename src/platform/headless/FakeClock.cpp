/*
 * Keeps time as an atomic tick count that sleeps and advances add to. The calendar seconds are a
 * separate value that changes only when set, however far the ticks move.
 */
#include "platform/headless/FakeClock.h"
#include <cmath>

FakeClock::FakeClock(std::int64_t secondsNow, std::int64_t frequency)
    : seconds_(secondsNow), frequency_(frequency) {}

std::int64_t FakeClock::counter() {
    const std::int64_t step = ticksPerRead_.load();
    // fetch_add returns the count before the addition, so the step is added again to give this
    // read its own new value.
    return ticks_.fetch_add(step) + step;
}
std::int64_t FakeClock::frequency() {
    return frequency_;
}
std::int64_t FakeClock::secondsNow() {
    return seconds_.load();
}

void FakeClock::sleepMilliseconds(int milliseconds) {
    advance(milliseconds / 1000.0);
}

void FakeClock::advance(double seconds) {
    // Rounded to the nearest tick: at the default frequency, 0.016 seconds adds 16000.
    ticks_ += static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(frequency_)));
}

void FakeClock::advanceOnEveryRead(double seconds) {
    ticksPerRead_ = static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(frequency_)));
}

void FakeClock::setSecondsNow(std::int64_t seconds) {
    seconds_ = seconds;
}
