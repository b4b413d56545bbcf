#pragma once
#include <string>

// The translation of virtual-key codes (Windows numbering: 'A' = 65, F1 = 112, ...) into the
// game's key names and typed characters.
class KeyNames {
public:
    // The key's name, or "Unknown" for every code the game does not name.
    static std::string name(int code);
    // The character a key types when it is released, or 0 when it types none. Only letters,
    // digits, minus and period type characters.
    static char typed(int code, bool shift, bool capsLock);
};
