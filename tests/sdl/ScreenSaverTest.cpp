// The screen saver as the X server itself sees it, beside the game's window and display on a
// real (virtual) X display: tests/sdl/with-xvfb starts a private Xvfb and names it in DISPLAY.
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "sdl/XServerScreenSaver.h"
#include <SDL.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Reading = XServerScreenSaver::Reading;
using State = XServerScreenSaver::State;

class ScreenSaverUnderX : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = SDL_getenv("DISPLAY");
        ASSERT_TRUE(name && *name) << "run through tests/sdl/with-xvfb, which starts the X server";
        server_ = std::make_unique<XServerScreenSaver>(name);
        ASSERT_TRUE(server_->connected()) << "no X server with a screen saver on " << name;
        // The shortest time the server takes: blank after a second without input.
        server_->blankAfter(1);
        ASSERT_TRUE(windows_.open("screen saver")) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        display_ = std::make_unique<SdlDisplay>(windows_.window());
        frame_.assign(static_cast<std::size_t>(Display::width) * Display::height, 0x00336699);
    }

    // Runs the game's side (events and frames, as its loop does) until the condition holds or
    // the time is up; the screen saver at the end.
    template <typename Condition> Reading playUntil(Condition done) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(6);
        Reading now = server_->read();
        while (!done(now) && Clock::now() < end) {
            WindowEvent event;
            while (windows_.pollEvent(event)) {
            }
            const Rect all{0, 0, Display::width, Display::height};
            display_->present(frame_.data(), Display::width, {&all, 1});
            SDL_Delay(20);
            now = server_->read();
        }
        return now;
    }

    // Until the screen saver comes on, as it does a second after the last input.
    Reading untilOn() {
        return playUntil([](const Reading& r) { return r.state == State::on; });
    }
    // Until the input was idle for more than twice the time after which it comes on.
    Reading afterLongIdle() {
        return playUntil([](const Reading& r) { return r.idleMilliseconds >= 2500; });
    }

    std::unique_ptr<XServerScreenSaver> server_;
    SdlWindowSystem windows_;
    std::unique_ptr<SdlDisplay> display_;
    std::vector<std::uint32_t> frame_;
};

} // namespace

TEST_F(ScreenSaverUnderX, RunsBesideAWindowAndIsHeldOffOnlyInFullScreen) {
    Reading saver = untilOn();
    EXPECT_EQ(saver.state, State::on) << "in a window: " << XServerScreenSaver::describe(saver);

    ASSERT_TRUE(display_->setFullScreen(true));
    saver = afterLongIdle();
    EXPECT_EQ(saver.state, State::off) << "in full screen: " << XServerScreenSaver::describe(saver);

    ASSERT_TRUE(display_->setFullScreen(false));
    saver = untilOn();
    EXPECT_EQ(saver.state, State::on) << "back in a window: " << XServerScreenSaver::describe(saver);
}
