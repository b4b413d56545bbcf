#include "platform/sdl/SdlWindowSystem.h"
#include "support/Environment.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {
// The window on SDL's dummy video driver, asked for by name as the window system requires.
class SdlWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment::set("SDL_VIDEODRIVER", "dummy");
        ASSERT_TRUE(windows_.open("test"));
    }
    void TearDown() override { environment::unset("SDL_VIDEODRIVER"); }

    Point pointerAfterMotionTo(int x, int y) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = SDL_GetWindowID(windows_.window());
        motion.motion.x = x;
        motion.motion.y = y;
        SDL_PushEvent(&motion);
        // The queue is emptied each time, as the game's frame does.
        int moves = 0;
        Point position;
        WindowEvent event;
        while (windows_.pollEvent(event)) {
            if (event.kind == WindowEvent::Kind::Mouse) {
                position = event.position;
                ++moves;
            }
        }
        EXPECT_EQ(moves, 1);
        return position;
    }

    SdlWindowSystem windows_;
};
} // namespace

TEST_F(SdlWindowSystemTest, PointerPositionsArePicturePixelsWhateverTheWindowSize) {
    EXPECT_EQ(pointerAfterMotionTo(100, 50), (Point{100, 50}));
    SDL_SetWindowSize(windows_.window(), 1280, 960);
    EXPECT_EQ(pointerAfterMotionTo(101, 51), (Point{50, 25}));
    SDL_SetWindowSize(windows_.window(), 1280, 720);
    EXPECT_EQ(pointerAfterMotionTo(160, 0), (Point{0, 0}));
    EXPECT_LT(pointerAfterMotionTo(10, 300).x, 0) << "over the bar left of the picture";
}

// A driver that cannot ask the system where the pointer is (here the dummy driver) has only the
// last position SDL knows, which counts only while SDL has the pointer over the window: a
// position set without the pointer entering it is no pointer over the game.
TEST_F(SdlWindowSystemTest, WithoutTheSystemsPointerOnlyAPointerOverTheWindowCounts) {
    EXPECT_EQ(windows_.pointerOverClientArea(), std::nullopt);
    SDL_WarpMouseInWindow(windows_.window(), 100, 50);
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    ASSERT_EQ(x, 100) << "SDL keeps the position";
    EXPECT_EQ(windows_.pointerOverClientArea(), std::nullopt);
}
