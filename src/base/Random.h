#pragma once
#include <cstdint>

// The game's pseudo-random generator: the portable algorithm of the C standard, so a seed gives
// the same sequence (and the same level) on every platform. Values run from 0 to 32767.
class Random {
public:
    static constexpr std::int32_t maximum = 32767;

    explicit Random(std::uint32_t seed = 1) : next_(seed) {}

    // The process-wide generator, the one the game seeds and draws from.
    static Random& process();

    void seed(std::uint32_t seed) { next_ = seed; }
    // Seeds with a calendar time in whole seconds (only its low 32 bits matter).
    void seedWithTime(std::int64_t secondsNow) { seed(static_cast<std::uint32_t>(secondsNow)); }
    // The next value, 0..32767.
    std::int32_t next();
    // next() % count: the game's way of drawing a value below count (count > 0).
    std::int32_t below(std::int32_t count) { return next() % count; }

private:
    std::uint32_t next_;
};
