/*
 * Replays scripted window events in the order they were queued: the gamepad helpers each fill in
 * one WindowEvent and append it, and pollEvent takes events from the front.
 */
#include "platform/headless/HeadlessWindowSystem.h"

bool HeadlessWindowSystem::open(const std::string& caption) {
    open_ = canOpen_;
    if (open_) {
        caption_ = caption;
    }
    return open_;
}

bool HeadlessWindowSystem::pollEvent(WindowEvent& event) {
    while (!events_.empty()) {
        event = events_.front();
        events_.pop_front();
        // Text input counts at polling time, not at queueing time, so text queued while it is off
        // still arrives if it is on by then. A dropped event has already been copied into the
        // caller's event, even when the result is false.
        if (event.kind != WindowEvent::Kind::Text || textInput_) {
            return true;
        }
    }
    return false;
}

void HeadlessWindowSystem::showSystemCursor(bool shown) {
    cursorShown_ = shown;
}

void HeadlessWindowSystem::queueGamepadAdded(int gamepad, const std::string& name) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::GamepadAdded;
    event.gamepad = gamepad;
    event.text = name;
    queue(event);
}

void HeadlessWindowSystem::queueGamepadButton(int gamepad, GamepadButton button, bool down) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::Gamepad;
    event.gamepad = gamepad;
    event.button = button;
    event.down = down;
    queue(event);
}

void HeadlessWindowSystem::queueGamepadRemoved(int gamepad) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::GamepadRemoved;
    event.gamepad = gamepad;
    queue(event);
}
