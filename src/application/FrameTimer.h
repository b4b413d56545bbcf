#pragma once
#include <cstdint>

class Clock;
class Desktop;

// Measures the real time between frames; the frame tick hands the result to the next frame as
// its dt. Process-wide: one set of values, set up on first use.
class FrameTimer {
public:
    // The clock to measure with and where to report a missing counter. Takes effect at the next
    // first use; without a clock the timer measures nothing and every step is 0.
    static void install(Clock* clock, Desktop* desktop);
    // Starts measuring (the first use reads the counter).
    static void reset();
    // Measures the time since the last measurement; 0 while halted.
    static void tick();
    // Seconds between the last two measurements; 0 before the first.
    static float step();
    // The clock's time in seconds, for measuring work inside a frame; 0 without a clock or
    // without a counter frequency.
    static double secondsNow();
    // Forgets everything: halted again, the next use starts afresh.
    static void destroy();

    // The step used when the counter has no frequency: one frame of a busy loop.
    static constexpr float fallbackStep = 0.02f;
};
