/*
 * Runs SdlDisplay on a real SDL window under the dummy driver and checks what ends up in the
 * window's surface. The fixture starts the video subsystem and makes the window, and each test
 * builds its own display on it. present() gets a frame and the list of its changed rectangles, and
 * wrongPixels() then compares the surface with the same frame letterboxed and dimmed. Window size,
 * exposure and full screen are changed between calls, because the display must notice them by
 * itself.
 */
#include "platform/sdl/SdlDisplay.h"
#include "platform/Letterbox.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// SDL's dummy video driver: windows and a software renderer without a screen.
class SdlDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint has to be set before the video subsystem starts, since the driver is chosen
        // then.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 640, 480, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, and then there may be no
        // window.
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
};

} // namespace

TEST_F(SdlDisplayTest, OnlyFullScreenHoldsTheScreenSaverOff) {
    // The screen saver is switched off beforehand, so finding it enabled below shows that creating
    // the display turned it on.
    SDL_DisableScreenSaver();
    auto display = std::make_unique<SdlDisplay>(window_);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "a window lets the screen saver run";
    ASSERT_TRUE(display->setFullScreen(true));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    ASSERT_TRUE(display->setFullScreen(false));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

namespace {
const std::vector<Rect> everything = {{0, 0, Display::width, Display::height}};

std::vector<std::uint32_t> testFrame() {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(Display::width) * Display::height);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        // An odd multiplier keeps the low 24 bits different for all pixels of the frame, so a
        // shifted picture can't pass.
        frame[i] = static_cast<std::uint32_t>(i * 40503u) & 0x00FFFFFF;
    }
    return frame;
}

// How many pixels of the window's surface differ from the frame letterboxed and dimmed.
int wrongPixels(SDL_Window* window, const std::vector<std::uint32_t>& frame, std::uint32_t step = 255) {
    // The surface is fetched on each call because resizing the window makes the old one invalid.
    // SDL owns it, so it must not be freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const Letterbox box({surface->w, surface->h});
    int wrong = 0;
    for (int y = 0; y < surface->h; ++y) {
        // SDL's pitch is in bytes, so the row is found with a byte pointer and only then read as
        // 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Point p = box.toPicture({x, y});
            std::uint32_t expected = 0;
            if (p.x >= 0 && p.y >= 0 && p.x < Display::width && p.y < Display::height) {
                const std::uint32_t pixel = frame[static_cast<std::size_t>(p.y) * Display::width + p.x];
                expected = ((pixel >> 16 & 0xFF) * step / 255) << 16 |
                           ((pixel >> 8 & 0xFF) * step / 255) << 8 | (pixel & 0xFF) * step / 255;
            }
            // The top byte holds no colour in this layout, so it is left out of the comparison.
            wrong += (row[x] & 0x00FFFFFF) == expected ? 0 : 1;
        }
    }
    return wrong;
}
} // namespace

TEST_F(SdlDisplayTest, FramesGoIntoTheWindowLetterboxedWhateverItsSize) {
    SdlDisplay display(window_);
    const std::vector<std::uint32_t> frame = testFrame();
    ASSERT_TRUE(display.present(frame.data(), Display::width, everything));
    EXPECT_EQ(wrongPixels(window_, frame), 0);

    // The display isn't told of the new size. The picture becomes 960 wide, with bars of (1280 -
    // 960) / 2 = 160 pixels on both sides.
    SDL_SetWindowSize(window_, 1280, 720);
    ASSERT_TRUE(display.present(frame.data(), Display::width, everything));
    EXPECT_EQ(SDL_GetWindowSurface(window_)->w, 1280);
    EXPECT_EQ(wrongPixels(window_, frame), 0) << "bars black, the picture scaled 1.5 times";
}

TEST_F(SdlDisplayTest, AnUncoveredWindowIsPaintedAgain) {
    SdlDisplay display(window_);
    const std::vector<std::uint32_t> frame = testFrame();
    ASSERT_TRUE(display.present(frame.data(), Display::width, everything));
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // Painting over the surface behind the display's back shows whether the next call writes to
    // it.
    SDL_FillRect(surface, nullptr, 0x00123456);
    ASSERT_TRUE(display.present(frame.data(), Display::width, {}));
    ASSERT_GT(wrongPixels(window_, frame), 0) << "an unchanged frame is not sent again";

    // The test never takes this event from the queue itself, so the display has to learn of it.
    // The next call lists no changes, and still the whole window must be painted.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&exposed);
    ASSERT_TRUE(display.present(frame.data(), Display::width, {}));
    EXPECT_EQ(wrongPixels(window_, frame), 0);
}

TEST_F(SdlDisplayTest, BrightnessDimsOnlyAFullScreen) {
    SdlDisplay display(window_);
    const std::vector<std::uint32_t> frame = testFrame();
    // In a window the call is refused with false, and the frame that follows must come out
    // undimmed.
    EXPECT_FALSE(display.setBrightness(100));
    ASSERT_TRUE(display.present(frame.data(), Display::width, everything));
    EXPECT_EQ(wrongPixels(window_, frame), 0);

    ASSERT_TRUE(display.setFullScreen(true));
    ASSERT_TRUE(display.setBrightness(100));
    ASSERT_TRUE(display.present(frame.data(), Display::width, everything));
    // At step 100 a channel of 200 becomes 20000 / 255 = 78, rounded down.
    EXPECT_EQ(wrongPixels(window_, frame, 100), 0);

    // The brightness is not set back before leaving full screen, so the display has to drop the
    // dimming by itself.
    ASSERT_TRUE(display.setFullScreen(false));
    ASSERT_TRUE(display.present(frame.data(), Display::width, everything));
    EXPECT_EQ(wrongPixels(window_, frame), 0) << "back in the window at full brightness";
}
