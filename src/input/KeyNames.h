#pragma once
#include <string>

// The translation of virtual-key codes (Windows numbering: 'A' = 65, F1 = 112, ...) into the
// game's key names. Keys type no characters: the system's text input does (InputDispatcher).
class KeyNames {
public:
    // The key's name, or "Unknown" for every code the game does not name.
    static std::string name(int code);
};
