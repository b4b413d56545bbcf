/*
 * Maps each controller button to a fixed key name, spelled as KeyNames spells it, so that
 * listeners cannot tell the two sources apart.
 */
#include "input/GamepadKeys.h"

std::string GamepadKeys::name(GamepadButton button) {
    switch (button) {
    case GamepadButton::Up:
        return "UpArrow";
    case GamepadButton::Down:
        return "DownArrow";
    case GamepadButton::Left:
        return "LeftArrow";
    case GamepadButton::Right:
        return "RightArrow";
    case GamepadButton::A:
        return "Return";
    case GamepadButton::B:
        return "Z";
    case GamepadButton::X:
        return "L";
    case GamepadButton::Y:
        return "U";
    case GamepadButton::Start:
        return "P";
    case GamepadButton::Back:
        return "Escape";
    }
    // Reached only by a value that matches no case above.
    return "Unknown";
}
