/*
 * Turns readings of the clock's counter into the seconds between frames. The static calls look up
 * the current timer and, without one, do nothing or return 0. Both measure() and seconds() start
 * the timer themselves, so neither needs an earlier call, but steps stay 0 until reset() clears
 * halted_.
 */
#include "application/FrameTimer.h"
#include "base/ServiceSlot.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

FrameTimer::FrameTimer(Clock* clock, Desktop* desktop) : clock_(clock), desktop_(desktop) {}

FrameTimer* FrameTimer::current() {
    return ServiceSlot<FrameTimer>::current();
}

void FrameTimer::reset() {
    if (FrameTimer* timer = current()) {
        timer->startOnFirstUse();
        timer->halted_ = false;
    }
}

void FrameTimer::tick() {
    if (FrameTimer* timer = current()) {
        timer->measure();
    }
}

float FrameTimer::step() {
    const FrameTimer* timer = current();
    return timer ? timer->step_ : 0.0f;
}

double FrameTimer::secondsNow() {
    FrameTimer* timer = current();
    return timer ? timer->seconds() : 0.0;
}

void FrameTimer::startOnFirstUse() {
    // Without a clock started_ stays false, which is how measure() knows to leave clock_ alone.
    if (started_ || clock_ == nullptr) {
        return;
    }
    frequency_ = clock_->frequency();
    if (frequency_ <= 0 && desktop_) {
        desktop_->showMessageBox("Perfomance counter does not exists", "");
    }
    lastCount_ = clock_->counter();
    started_ = true;
}

void FrameTimer::measure() {
    startOnFirstUse();
    if (halted_ || !started_) {
        step_ = 0.0f;
        return;
    }
    const std::int64_t now = clock_->counter();
    if (frequency_ > 0) {
        // The counts are subtracted as integers, before any rounding, and then divided as doubles:
        // 160,000 counts at 10,000,000 a second give 0.016.
        step_ = static_cast<float>(static_cast<double>(now - lastCount_) / static_cast<double>(frequency_));
    } else {
        step_ = fallbackStep;
    }
    lastCount_ = now;
}

double FrameTimer::seconds() {
    startOnFirstUse();
    if (!clock_ || frequency_ <= 0) {
        return 0.0;
    }
    return static_cast<double>(clock_->counter()) / static_cast<double>(frequency_);
}
