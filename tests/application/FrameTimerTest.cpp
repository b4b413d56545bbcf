/*
 * Checks the frame step that FrameTimer hands out through its static calls, which reach the timer
 * held by a ServiceSlot. A test moves a fake clock by hand, ticks, then reads the step, while a
 * recording desktop keeps the messages the timer shows. The last test ticks on the platform's real
 * clock instead.
 */
#include "application/FrameTimer.h"
#include "base/ServiceSlot.h"
#include "platform/Desktop.h"
#include "platform/headless/FakeClock.h"
#include <gtest/gtest.h>
#include <vector>
#ifdef _WIN32
#include "platform/win32/CounterClock.h"
using RealClock = CounterClock;
#else
#include "platform/posix/SteadyClock.h"
using RealClock = SteadyClock;
#endif

namespace {

class RecordingDesktop : public Desktop {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override {
        messages.push_back(text + "|" + caption);
    }
    bool openDocument(const std::string&) override { return true; }
    std::vector<std::string> messages;
};

// Each test with a timer of its own on a fake clock, the current one while the test runs.
class FrameTimerTest : public ::testing::Test {
protected:
    FakeClock clock;
    RecordingDesktop desktop;

private:
    // Declared after the clock and the desktop because it is given their addresses: it is built
    // after them and destroyed before them.
    ServiceSlot<FrameTimer> timer_{std::make_unique<FrameTimer>(&clock, &desktop)};
};

} // namespace

TEST_F(FrameTimerTest, TickBeforeResetIsZeroAndStartsTheCount) {
    clock.advance(1.0);
    FrameTimer::tick();
    EXPECT_EQ(FrameTimer::step(), 0.0f);
    clock.advance(0.25);
    FrameTimer::reset();
    FrameTimer::tick();
    // The first use read the counter; reset does not read it again.
    EXPECT_FLOAT_EQ(FrameTimer::step(), 0.25f);
}

TEST_F(FrameTimerTest, MeasuresTheTimeBetweenTicks) {
    FrameTimer::reset();
    clock.advance(0.05);
    FrameTimer::tick();
    EXPECT_FLOAT_EQ(FrameTimer::step(), 0.05f);
    // No time has passed since the tick before, so the step is 0; measured from the reset it would
    // still be 0.05.
    FrameTimer::tick();
    EXPECT_EQ(FrameTimer::step(), 0.0f);
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FrameTimerTest, MissingCounterIsReportedOnceAndUsesTheFallbackStep) {
    FakeClock broken(0, 0);
    // Takes the place of the fixture's timer for the static calls until the test ends.
    const ServiceSlot<FrameTimer> timer(std::make_unique<FrameTimer>(&broken, &desktop));
    FrameTimer::reset();
    FrameTimer::tick();
    FrameTimer::tick();
    EXPECT_EQ(FrameTimer::step(), FrameTimer::fallbackStep);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0], "Perfomance counter does not exists|");
}

TEST(FrameTimerOnTheRealClock, StepsAreNeverNegative) {
    RealClock clock;
    const ServiceSlot<FrameTimer> timer(std::make_unique<FrameTimer>(&clock, nullptr));
    FrameTimer::reset();
    for (int i = 0; i < 100; ++i) {
        FrameTimer::tick();
        // Two ticks can read the same counter value, so zero is allowed.
        EXPECT_GE(FrameTimer::step(), 0.0f);
    }
}
