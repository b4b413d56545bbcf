#pragma once
#include "base/GamepadButton.h"
#include "base/KeyModifiers.h"
#include "base/MouseEventKind.h"
#include "base/Point.h"
#include <string>

// One thing that happened to the game's window, as the shell sees it.
struct WindowEvent {
    enum class Kind {
        Key,
        Text,
        Mouse,
        MouseLeft,
        CloseRequested,
        ToggleFullscreen,
        Minimised,
        Restored,
        FocusLost,
        Gamepad,
        GamepadAdded,
        GamepadRemoved
    };
    Kind kind = Kind::Key;
    // Key: the virtual-key code (Windows numbering), the transition and the modifier state of
    // the moment the key changed.
    int keyCode = 0;
    bool down = false;
    KeyModifiers modifiers;
    // Text: what the system's text input typed (the layout's letters, dead keys and input methods
    // included), in UTF-8. Only while the text input is on.
    std::string text;
    // Mouse: the kind and the position in pixels of the 640 x 480 client area.
    MouseEventKind mouse = MouseEventKind::Other;
    Point position;
    int wheel = 0;
    // Gamepad: a button of a controller went down (again for every auto-repeat of a held
    // direction) or up. GamepadAdded, GamepadRemoved: a controller was plugged in (its name in
    // text) or out. Each carries the controller's number, which stays the same while it is in.
    GamepadButton button = GamepadButton::A;
    int gamepad = 0;
};
