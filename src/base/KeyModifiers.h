#pragma once

// The modifier keys held when a key changed. On Windows AltGr is reported as Ctrl with Alt.
struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
