#pragma once
#include <cstdint>

class Clock;
class Desktop;

// Measures the real time between frames; the frame tick hands the result to the next frame as
// its dt. Process-wide: the free operations use the timer of the running set of services, set up
// on first use; without one, nothing is measured and every step is 0.
class FrameTimer {
public:
    // The clock to measure with and where to report a missing counter; without a clock the timer
    // measures nothing and every step is 0.
    FrameTimer(Clock* clock, Desktop* desktop);

    // Starts measuring (the first use reads the counter).
    static void reset();
    // Measures the time since the last measurement; 0 while halted.
    static void tick();
    // Seconds between the last two measurements; 0 before the first.
    static float step();
    // The clock's time in seconds, for measuring work inside a frame; 0 without a clock or
    // without a counter frequency.
    static double secondsNow();

    // The step used when the counter has no frequency: one frame of a busy loop.
    static constexpr float fallbackStep = 0.02f;

private:
    static FrameTimer* current();
    void startOnFirstUse();
    void measure();
    double seconds();

    Clock* clock_;
    Desktop* desktop_;
    std::int64_t frequency_ = 0;
    std::int64_t lastCount_ = 0;
    float step_ = 0.0f;
    bool started_ = false;
    bool halted_ = true;
};
