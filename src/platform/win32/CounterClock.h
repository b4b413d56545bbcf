#pragma once
#include "platform/Clock.h"

// The real clock on Windows: the high-resolution performance counter and the calendar time.
class CounterClock : public Clock {
public:
    std::int64_t counter() override;
    std::int64_t frequency() override;
    std::int64_t secondsNow() override;
    void sleepMilliseconds(int milliseconds) override;
};
