#pragma once
#include "platform/Clock.h"

// The real clock: a steady nanosecond counter and the calendar time.
class SteadyClock : public Clock {
public:
    std::int64_t counter() override;
    std::int64_t frequency() override;
    std::int64_t secondsNow() override;
    void sleepMilliseconds(int milliseconds) override;
};
