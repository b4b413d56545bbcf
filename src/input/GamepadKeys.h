#pragma once
#include "base/GamepadButton.h"
#include <string>

// The key each button of a game controller stands for, so that every screen that understands
// the keys understands the controller too.
class GamepadKeys {
public:
    static std::string name(GamepadButton button);
};
