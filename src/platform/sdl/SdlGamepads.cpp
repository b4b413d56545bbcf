/*
 * Turns SDL's controller events into WindowEvents that wait in a queue until next hands them out,
 * oldest first. Button and left stick changes pass through tracker_, which answers each with a
 * list of events to queue. Held input also produces events as time passes, so repeatHeld has to be
 * called regularly, not just when SDL reports something. The controllers stay in open_ under their
 * instance id, which is also the gamepad number in the events.
 */
#include "platform/sdl/SdlGamepads.h"
#include <array>
#include <optional>
#include <utility>

namespace {

std::optional<GamepadButton> gamepadButton(Uint8 button) {
    static constexpr std::array<std::pair<SDL_GameControllerButton, GamepadButton>, 10> buttons = {{
        {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadButton::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadButton::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadButton::Right},
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::A},
        {SDL_CONTROLLER_BUTTON_B, GamepadButton::B},
        {SDL_CONTROLLER_BUTTON_X, GamepadButton::X},
        {SDL_CONTROLLER_BUTTON_Y, GamepadButton::Y},
        {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},
    }};
    // Buttons outside the table, such as the shoulder buttons, give nullopt and queue nothing.
    for (const auto& [sdl, ours] : buttons) {
        if (sdl == button) {
            return ours;
        }
    }
    return std::nullopt;
}

} // namespace

SdlGamepads::SdlGamepads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

SdlGamepads::~SdlGamepads() {
    // Members are destroyed only after this body, which would be after the subsystem has quit, so
    // the controllers are let go first.
    open_.clear();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// True means the event was a controller's, even if it queued nothing, as with an unmapped button.
bool SdlGamepads::take(const SDL_Event& sdl) {
    switch (sdl.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device SDL puts a device index in which; for a removed one it is the
        // instance id. The two must not be mixed up.
        added(sdl.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        removed(sdl.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        button(sdl.cbutton);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        axis(sdl.caxis);
        return true;
    default:
        return false;
    }
}

void SdlGamepads::repeatHeld() {
    // As SDL's own controller events, the repeats stop while the game is in the background,
    // where a direction held on would otherwise wake the game the lost focus paused.
    const bool inBackground = SDL_GetKeyboardFocus() == nullptr;
    if (!inBackground || SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE)) {
        wait(tracker_.repeats(SDL_GetTicks64()));
    }
}

bool SdlGamepads::next(WindowEvent& event) {
    if (waiting_.empty()) {
        return false;
    }
    event = waiting_.front();
    waiting_.pop_front();
    return true;
}

void SdlGamepads::added(int deviceIndex) {
    // SDL may report a controller present at the start both from its first scan and as plugged
    // in; it is opened once.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means SDL has no device at that index.
    if (id < 0 || open_.contains(id)) {
        return;
    }
    std::unique_ptr<SDL_GameController, CloseController> controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller) {
        return;
    }
    WindowEvent event;
    event.kind = WindowEvent::Kind::GamepadAdded;
    event.gamepad = id;
    const char* name = SDL_GameControllerName(controller.get());
    event.text = name ? name : "";
    open_.emplace(id, std::move(controller));
    waiting_.push_back(event);
}

void SdlGamepads::removed(SDL_JoystickID id) {
    // A controller that was never opened was never announced either, so its removal is not
    // reported.
    if (open_.erase(id) == 0) {
        return;
    }
    // Whatever the tracker still has to report for this controller is queued ahead of
    // GamepadRemoved, so the removal comes last.
    wait(tracker_.removed(id));
    WindowEvent event;
    event.kind = WindowEvent::Kind::GamepadRemoved;
    event.gamepad = id;
    waiting_.push_back(event);
}

void SdlGamepads::button(const SDL_ControllerButtonEvent& button) {
    if (const std::optional<GamepadButton> ours = gamepadButton(button.button)) {
        // Times given to the tracker come from the same SDL tick count here, in axis and in
        // repeatHeld, so they can be compared with each other.
        wait(tracker_.button(button.which, *ours, button.state == SDL_PRESSED, SDL_GetTicks64()));
    }
}

void SdlGamepads::axis(const SDL_ControllerAxisEvent& axis) {
    // Only the left stick steers; the right stick and the triggers fall through unused.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        wait(tracker_.stick(axis.which, GamepadTracker::StickAxis::Horizontal, axis.value, SDL_GetTicks64()));
    } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        wait(tracker_.stick(axis.which, GamepadTracker::StickAxis::Vertical, axis.value, SDL_GetTicks64()));
    }
}

void SdlGamepads::wait(std::vector<WindowEvent> events) {
    waiting_.insert(waiting_.end(), events.begin(), events.end());
}
