#pragma once
#include <cstdint>

// Time as the game sees it.
class Clock {
public:
    virtual ~Clock() = default;
    // Ticks of a monotonic counter; never decreases.
    virtual std::int64_t counter() = 0;
    // Counter ticks per second; 0 when the counter is not available.
    virtual std::int64_t frequency() = 0;
    // Calendar time in whole seconds since the epoch (what seeds the random generator).
    virtual std::int64_t secondsNow() = 0;
    // Blocks the calling thread for about the given time (a fake clock advances instead).
    virtual void sleepMilliseconds(int milliseconds) = 0;
};
