/*
 * Counts nanoseconds, so the difference of two counters divided by the frequency gives seconds.
 */
#include "platform/posix/SteadyClock.h"
#include <chrono>
#include <ctime>
#include <thread>

std::int64_t SteadyClock::counter() {
    // The steady clock ignores calendar changes, but its starting point is unspecified, so only
    // differences between readings mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t SteadyClock::frequency() {
    return 1'000'000'000;
}

std::int64_t SteadyClock::secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SteadyClock::sleepMilliseconds(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
