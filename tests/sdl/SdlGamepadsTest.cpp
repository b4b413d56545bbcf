#include "e2e/FramedRound.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "support/Environment.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A game controller that exists only in SDL, plugged in for its lifetime unless pulled out
// first. Its buttons and axes are numbered as SDL's controller names them.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Virtual Pad";
        index_ = SDL_JoystickAttachVirtualEx(&description);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    ~VirtualPad() { pullOut(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool pluggedIn() const { return joystick_ != nullptr; }
    void set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void lean(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    }
    void pullOut() {
        if (joystick_) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(index_);
            joystick_ = nullptr;
        }
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// The window on SDL's dummy video driver, which never has the keyboard's focus: SDL delivers
// controller events to an unfocused game only when told to.
class SdlGamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment::set("SDL_VIDEODRIVER", "dummy");
        environment::set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
        ASSERT_TRUE(windows_.open("test"));
    }
    void TearDown() override {
        environment::unset("SDL_VIDEODRIVER");
        environment::unset("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    }

    // Every controller event waiting, described as "added <name>", "<button> down|up",
    // "removed".
    std::vector<std::string> gamepadEvents() {
        static const char* const names[] = {"Up", "Down", "Left", "Right", "A",
                                            "B",  "X",    "Y",    "Start", "Back"};
        std::vector<std::string> lines;
        WindowEvent event;
        while (windows_.pollEvent(event)) {
            if (event.kind == WindowEvent::Kind::GamepadAdded) {
                lines.push_back("added " + event.text);
            } else if (event.kind == WindowEvent::Kind::GamepadRemoved) {
                lines.push_back("removed");
            } else if (event.kind == WindowEvent::Kind::Gamepad) {
                lines.push_back(std::string(names[static_cast<int>(event.button)]) +
                                (event.down ? " down" : " up"));
            }
        }
        return lines;
    }

    SdlWindowSystem windows_;
};

using Lines = std::vector<std::string>;

} // namespace

// Plugged in while the game runs, a controller reports; its buttons, d-pad and left stick come as
// the game's controller events; pulled out while a button is held, it lets go and reports gone,
// and a second one plugged in then reports as well.
TEST_F(SdlGamepadsTest, AControllerPluggedInReportsItsButtonsUntilPulledOut) {
    EXPECT_EQ(gamepadEvents(), Lines{});
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->pluggedIn()) << SDL_GetError();
    EXPECT_EQ(gamepadEvents(), Lines{"added Virtual Pad"});
    pad->set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(gamepadEvents(), Lines{"A down"});
    pad->set(SDL_CONTROLLER_BUTTON_A, false);
    pad->set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(gamepadEvents(), (Lines{"A up", "Right down"}));
    pad->set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pad->lean(SDL_CONTROLLER_AXIS_LEFTY, 3000);
    EXPECT_EQ(gamepadEvents(), Lines{"Right up"});
    pad->lean(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(gamepadEvents(), Lines{"Up down"});
    pad->lean(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad->set(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(gamepadEvents(), (Lines{"Up up", "Start down"}));
    pad->pullOut();
    EXPECT_EQ(gamepadEvents(), (Lines{"Start up", "removed"}));
    VirtualPad second;
    EXPECT_EQ(gamepadEvents(), Lines{"added Virtual Pad"});
    second.set(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(gamepadEvents(), Lines{"Back down"});
}

// A held direction repeats as a held key does, but not while the game is in the background
// (the dummy driver's window never has the focus, so the test only lets SDL hear controllers
// there): a repeat there would wake the game its lost focus paused.
TEST_F(SdlGamepadsTest, AHeldDirectionRepeatsOnlyWhileTheGameHearsControllers) {
    VirtualPad pad;
    ASSERT_TRUE(pad.pluggedIn()) << SDL_GetError();
    EXPECT_EQ(gamepadEvents(), Lines{"added Virtual Pad"});
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(gamepadEvents(), Lines{"Right down"});
    environment::unset("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    SDL_Delay(GamepadTracker::repeatDelay + 50);
    EXPECT_EQ(gamepadEvents(), Lines{});
    environment::set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    EXPECT_EQ(gamepadEvents(), Lines{"Right down"});
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(gamepadEvents(), Lines{"Right up"});
}

namespace {

// The whole game on the headless platform but for its events, which come from SDL's window on
// the dummy driver as the real game's do: a virtual controller's presses, turned into window
// events by the SDL window system.
class SdlGamepadRound : public FramedRound {
protected:
    void SetUp() override {
        environment::set("SDL_VIDEODRIVER", "dummy");
        environment::set("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
        ASSERT_TRUE(windows_.open("test"));
        pad_ = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad_->pluggedIn()) << SDL_GetError();
        forward();
    }
    void TearDown() override {
        environment::unset("SDL_VIDEODRIVER");
        environment::unset("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    }
    // Hands the SDL window's events to the game's window, a frame for each half of a press.
    void press(SDL_GameControllerButton button) {
        pad_->set(button, true);
        forward();
        driver_.step();
        pad_->set(button, false);
        forward();
    }
    void forward() {
        WindowEvent event;
        while (windows_.pollEvent(event)) {
            driver_.headless().window->queue(event);
        }
    }

    SdlWindowSystem windows_;
    std::unique_ptr<VirtualPad> pad_;
};

} // namespace

// After the click that starts it, the level is played from SDL's virtual controller alone: the
// d-pad walks the frame to each tile that needs turning, B turns it anticlockwise.
TEST_F(SdlGamepadRound, AnEasyLevelIsSolvedFromAVirtualController) {
    startEasy();
    solveByTheFrame(
        [this](Move move) {
            press(move == Move::Left    ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                  : move == Move::Up    ? SDL_CONTROLLER_BUTTON_DPAD_UP
                  : move == Move::Right ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                                        : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        },
        [this] { press(SDL_CONTROLLER_BUTTON_B); });
}
