// Where the pointer is, as the window system reads it from a real (virtual) X server: the window
// moves under a pointer that stands still, as it does when Alt+Enter leaves full screen, and the
// position SDL kept from the last motion no longer holds. tests/sdl/with-xvfb starts the server.
#include "platform/sdl/SdlWindowSystem.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <optional>

namespace {

class PointerUnderX : public ::testing::Test {
protected:
    void SetUp() override {
        const char* name = SDL_getenv("DISPLAY");
        ASSERT_TRUE(name && *name) << "run through tests/sdl/with-xvfb, which starts the X server";
        ASSERT_TRUE(windows_.open("pointer")) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        settle();
        SDL_GetWindowPosition(windows_.window(), &left_, &top_);
    }

    // The events the server sent meanwhile, taken as the game's loop takes them.
    void settle() {
        for (int round = 0; round < 10; ++round) {
            SDL_Delay(20);
            WindowEvent event;
            while (windows_.pollEvent(event)) {
            }
        }
    }

    SdlWindowSystem windows_;
    int left_ = 0;
    int top_ = 0;
};

} // namespace

TEST_F(PointerUnderX, ThePointerIsReadWhereItIsAfterTheWindowMovedUnderIt) {
    SDL_WarpMouseGlobal(left_ + 100, top_ + 50);
    settle();
    EXPECT_EQ(windows_.pointerOverClientArea(), std::optional<Point>(Point{100, 50}));

    // No event is taken between the move and the reading, as in the shell's handling of Alt+Enter.
    SDL_SetWindowPosition(windows_.window(), left_ + 30, top_ + 20);
    EXPECT_EQ(windows_.pointerOverClientArea(), std::optional<Point>(Point{70, 30}));

    SDL_SetWindowSize(windows_.window(), 1280, 960);
    EXPECT_EQ(windows_.pointerOverClientArea(), std::optional<Point>(Point{35, 15})) << "in picture pixels";

    SDL_WarpMouseGlobal(left_ + 10, top_ + 10);
    EXPECT_EQ(windows_.pointerOverClientArea(), std::nullopt) << "above and left of the window";
}
