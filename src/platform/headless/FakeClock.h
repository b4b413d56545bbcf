#pragma once
#include "platform/Clock.h"
#include <atomic>

// A clock that moves only when told: advance() and every sleep move it forward, so a run with the
// same steps measures the same times. Safe to read from several threads.
class FakeClock : public Clock {
public:
    explicit FakeClock(std::int64_t secondsNow = 1'000'000'000, std::int64_t frequency = 1'000'000);
    std::int64_t counter() override;
    std::int64_t frequency() override;
    std::int64_t secondsNow() override;
    void sleepMilliseconds(int milliseconds) override;

    void advance(double seconds);
    // From now on every read of the counter also moves the clock on, as work between two reads
    // would take time.
    void advanceOnEveryRead(double seconds);
    void setSecondsNow(std::int64_t seconds);

private:
    std::atomic<std::int64_t> ticks_{0};
    std::atomic<std::int64_t> ticksPerRead_{0};
    std::atomic<std::int64_t> seconds_;
    std::int64_t frequency_;
};
