#include "platform/sdl/SdlWindowSystem.h"
#include "support/Environment.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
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
        // The variable must be set before open(), which starts the driver.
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
            // Resizing can queue other events as well, so anything but mouse events is skipped.
            if (event.kind == WindowEvent::Kind::Mouse) {
                position = event.position;
                ++moves;
            }
        }
        EXPECT_EQ(moves, 1);
        return position;
    }

    // The events the window system makes of what SDL reports.
    std::vector<WindowEvent> translated(const std::vector<SDL_Event>& events) {
        for (SDL_Event event : events) {
            SDL_PushEvent(&event);
        }
        std::vector<WindowEvent> result;
        WindowEvent event;
        while (windows_.pollEvent(event)) {
            result.push_back(event);
        }
        return result;
    }

    SdlWindowSystem windows_;
};

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}
} // namespace

// The text input is off from the start, so no input method shows over the game; the game turns it
// on for its text fields.
TEST_F(SdlWindowSystemTest, TextInputIsOffUntilAskedFor) {
    EXPECT_FALSE(SDL_IsTextInputActive());
    windows_.setTextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    windows_.setTextInput(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// What the text input typed arrives as it came, in UTF-8; keys carry the modifiers of their event
// (either Ctrl key counts; Windows reports AltGr as left Ctrl with right Alt), not the state of the
// moment they are taken.
TEST_F(SdlWindowSystemTest, TextArrivesAsTypedAndKeysCarryTheirModifiers) {
    const std::vector<WindowEvent> events =
        translated({key(SDL_KEYDOWN, SDLK_u, KMOD_NONE), text("\xc3\xbc"), key(SDL_KEYUP, SDLK_u, KMOD_NONE),
                    key(SDL_KEYDOWN, SDLK_r, KMOD_LCTRL), key(SDL_KEYDOWN, SDLK_l, KMOD_RCTRL | KMOD_LSHIFT),
                    key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL | KMOD_RALT)});
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, WindowEvent::Kind::Key);
    EXPECT_EQ(events[0].keyCode, 'U');
    EXPECT_TRUE(events[0].down);
    EXPECT_EQ(events[1].kind, WindowEvent::Kind::Text);
    EXPECT_EQ(events[1].text, "\xc3\xbc");
    EXPECT_FALSE(events[2].down);
    const struct {
        int code;
        bool shift;
        bool control;
        bool alt;
    } keys[] = {{'U', false, false, false},
                {'R', false, true, false},
                {'L', true, true, false},
                {'Q', false, true, true}};
    for (std::size_t i = 0; i < 4; ++i) {
        const WindowEvent& event = events[i == 0 ? 0 : i + 2];
        EXPECT_EQ(event.keyCode, keys[i].code);
        EXPECT_EQ(event.modifiers.shift, keys[i].shift) << keys[i].code;
        EXPECT_EQ(event.modifiers.control, keys[i].control) << keys[i].code;
        EXPECT_EQ(event.modifiers.alt, keys[i].alt) << keys[i].code;
    }
}

TEST_F(SdlWindowSystemTest, PointerPositionsArePicturePixelsWhateverTheWindowSize) {
    EXPECT_EQ(pointerAfterMotionTo(100, 50), (Point{100, 50}));
    SDL_SetWindowSize(windows_.window(), 1280, 960);
    // At twice the size 101 / 2 and 51 / 2 are rounded down to 50 and 25.
    EXPECT_EQ(pointerAfterMotionTo(101, 51), (Point{50, 25}));
    SDL_SetWindowSize(windows_.window(), 1280, 720);
    // The scale is 1.5 and the left bar 160 wide, so x = 160 is the picture's first column.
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

namespace {
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 timestamp) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.timestamp = timestamp;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event mouseFromTouch(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.which = SDL_TOUCH_MOUSEID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 640;
    event.button.y = 360;
    return event;
}
} // namespace

// The fingers' places are shares of the window, mapped into the letterboxed picture as the
// pointer's are; the mouse events SDL would make from the same touches click nothing twice.
TEST_F(SdlWindowSystemTest, ATapClicksThePictureWhereTheFingerIsAndOnlyOnce) {
    SDL_SetWindowSize(windows_.window(), 1280, 720);
    const Uint32 now = SDL_GetTicks();
    const std::vector<WindowEvent> events =
        translated({finger(SDL_FINGERDOWN, 3, 0.5F, 0.25F, now), mouseFromTouch(SDL_MOUSEBUTTONDOWN),
                    finger(SDL_FINGERUP, 3, 0.5F, 0.25F, now + 50), mouseFromTouch(SDL_MOUSEBUTTONUP)});
    std::vector<std::pair<MouseEventKind, Point>> mouse;
    for (const WindowEvent& event : events) {
        ASSERT_EQ(event.kind, WindowEvent::Kind::Mouse);
        mouse.emplace_back(event.mouse, event.position);
    }
    const std::vector<std::pair<MouseEventKind, Point>> expected = {{MouseEventKind::Move, {320, 120}},
                                                                    {MouseEventKind::LeftDown, {320, 120}},
                                                                    {MouseEventKind::LeftUp, {320, 120}}};
    EXPECT_EQ(mouse, expected);
}

// A press still held is the right button once it has lasted long enough, with no finger event
// in between: the game's frames poll on.
TEST_F(SdlWindowSystemTest, APressHeldLongEnoughIsTheRightButtonWhileTheFingerIsDown) {
    const Uint32 touched = SDL_GetTicks();
    std::vector<WindowEvent> events = translated({finger(SDL_FINGERDOWN, 4, 0.25F, 0.5F, touched)});
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].mouse, MouseEventKind::Move);
    SDL_Delay(static_cast<Uint32>(TouchGestures::holdMilliseconds) + 50);
    events = translated({});
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].mouse, MouseEventKind::RightDown);
    EXPECT_EQ(events[0].position, (Point{160, 240}));
}

// A window that loses the focus may never hear of the fingers' lift: it forgets them, and the
// next touch is a gesture of its own.
TEST_F(SdlWindowSystemTest, TheFingersOfAWindowThatLostTheFocusAreForgotten) {
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const Uint32 now = SDL_GetTicks();
    const std::vector<WindowEvent> events = translated(
        {finger(SDL_FINGERDOWN, 1, 0.25F, 0.25F, now), focusLost,
         finger(SDL_FINGERUP, 1, 0.25F, 0.25F, now + 20), finger(SDL_FINGERDOWN, 2, 0.5F, 0.5F, now + 40),
         finger(SDL_FINGERUP, 2, 0.5F, 0.5F, now + 60)});
    std::vector<std::pair<WindowEvent::Kind, MouseEventKind>> kinds;
    for (const WindowEvent& event : events) {
        kinds.emplace_back(event.kind, event.mouse);
    }
    using Kind = WindowEvent::Kind;
    const std::vector<std::pair<Kind, MouseEventKind>> expected = {{Kind::Mouse, MouseEventKind::Move},
                                                                   {Kind::FocusLost, MouseEventKind::Other},
                                                                   {Kind::Mouse, MouseEventKind::Move},
                                                                   {Kind::Mouse, MouseEventKind::LeftDown},
                                                                   {Kind::Mouse, MouseEventKind::LeftUp}};
    EXPECT_EQ(kinds, expected);
    ASSERT_EQ(events.size(), expected.size());
    EXPECT_EQ(events[3].position, (Point{320, 240}));
}
