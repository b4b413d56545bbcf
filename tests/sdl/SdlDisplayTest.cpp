#include "platform/sdl/SdlDisplay.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// SDL's dummy video driver: windows and a software renderer without a screen.
class SdlDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, 640, 480, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
};

} // namespace

TEST_F(SdlDisplayTest, OnlyFullScreenHoldsTheScreenSaverOff) {
    SDL_DisableScreenSaver();
    auto display = std::make_unique<SdlDisplay>(window_);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "a window lets the screen saver run";
    ASSERT_TRUE(display->setFullScreen(true));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    ASSERT_TRUE(display->setFullScreen(false));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}
