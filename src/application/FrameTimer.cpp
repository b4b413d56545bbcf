/*
 * Turns differences of a clock's counter into seconds per frame, kept in one process-wide record.
 * install supplies the clock, the first use reads the frequency and starting count, and reset
 * lifts the initial halt so that tick can measure.
 */
#include "application/FrameTimer.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

namespace {

struct TimerValues {
    std::int64_t frequency = 0;
    std::int64_t lastCount = 0;
    float step = 0.0f;
    bool started = false;
    bool halted = true;
    Clock* clock = nullptr;
    Desktop* desktop = nullptr;
};

TimerValues& values() {
    static TimerValues timer;
    return timer;
}

void startOnFirstUse() {
    TimerValues& timer = values();
    // Without a clock, started stays false, so a clock installed later still gets its first use.
    if (timer.started || timer.clock == nullptr) {
        return;
    }
    timer.frequency = timer.clock->frequency();
    if (timer.frequency <= 0 && timer.desktop) {
        timer.desktop->showMessageBox("Perfomance counter does not exists", "");
    }
    timer.lastCount = timer.clock->counter();
    timer.started = true;
}

} // namespace

void FrameTimer::install(Clock* clock, Desktop* desktop) {
    values().clock = clock;
    values().desktop = desktop;
}

void FrameTimer::reset() {
    startOnFirstUse();
    values().halted = false;
}

void FrameTimer::tick() {
    startOnFirstUse();
    TimerValues& timer = values();
    if (timer.halted || !timer.started) {
        timer.step = 0.0f;
        return;
    }
    const std::int64_t now = timer.clock->counter();
    if (timer.frequency > 0) {
        // At a frequency of 1000000, counts 5000000 and 5016000 give 0.016 seconds. The
        // subtraction is done in integers, so large counts lose no precision.
        timer.step = static_cast<float>(static_cast<double>(now - timer.lastCount) /
                                        static_cast<double>(timer.frequency));
    } else {
        timer.step = fallbackStep;
    }
    // Each measurement begins where the last ended, so no time between ticks is lost.
    timer.lastCount = now;
}

float FrameTimer::step() {
    return values().step;
}

double FrameTimer::secondsNow() {
    startOnFirstUse();
    const TimerValues& timer = values();
    // Unlike tick, this has no fallback step: a missing frequency gives 0.
    if (!timer.clock || timer.frequency <= 0) {
        return 0.0;
    }
    return static_cast<double>(timer.clock->counter()) / static_cast<double>(timer.frequency);
}

void FrameTimer::destroy() {
    TimerValues& timer = values();
    Clock* clock = timer.clock;
    Desktop* desktop = timer.desktop;
    // The clock and desktop are put back, so the next use can start without another install.
    timer = TimerValues{};
    timer.clock = clock;
    timer.desktop = desktop;
}
