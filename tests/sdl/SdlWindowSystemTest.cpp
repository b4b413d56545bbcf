#include "platform/sdl/SdlWindowSystem.h"
#include "support/Environment.h"
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

#ifndef _WIN32
namespace {
// Values of environment variables, none to unset one.
using Settings = std::vector<std::pair<std::string, const char*>>;

// Sets variables of the environment for one case and puts back what was there.
class EnvironmentCase {
public:
    explicit EnvironmentCase(const Settings& values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            value ? environment::set(name, value) : environment::unset(name);
        }
    }
    ~EnvironmentCase() {
        for (const auto& [name, value] : saved_) {
            value ? environment::set(name, *value) : environment::unset(name);
        }
    }
    EnvironmentCase(const EnvironmentCase&) = delete;
    EnvironmentCase& operator=(const EnvironmentCase&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
} // namespace

// Without a window the player learns why: SDL's own reason and the settings it went by.
TEST(SdlWindowSystemStart, AWindowThatCannotOpenSaysWhy) {
    struct Case {
        const char* name;
        Settings environment;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"a misspelled driver",
         {{"SDL_VIDEODRIVER", "x11x"}},
         {"x11x not available", "SDL_VIDEODRIVER=x11x", "SDL's video drivers: x11, wayland"}},
        {"X11 asked for without an X server",
         {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":99999"}},
         {"x11 not available", "SDL_VIDEODRIVER=x11", "DISPLAY=:99999"}},
        {"Wayland asked for, its socket refused",
         {{"SDL_VIDEODRIVER", "wayland"}, {"WAYLAND_DISPLAY", "no-such-socket"}, {"XDG_RUNTIME_DIR", "/tmp"}},
         {"wayland not available", "WAYLAND_DISPLAY=no-such-socket"}},
        {"no display at all",
         {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
         {"no display", "DISPLAY is not set", "WAYLAND_DISPLAY is not set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EnvironmentCase environment(c.environment);
        SdlWindowSystem windows;
        ASSERT_FALSE(windows.open("test"));
        const std::string failure = windows.openFailure();
        for (const std::string& part : c.said) {
            EXPECT_NE(failure.find(part), std::string::npos) << failure << "\n lacks: " << part;
        }
    }
    SdlWindowSystem windows;
    const EnvironmentCase dummy(Settings{{"SDL_VIDEODRIVER", "dummy"}});
    ASSERT_TRUE(windows.open("test"));
    EXPECT_EQ(windows.openFailure(), "");
}
#endif
