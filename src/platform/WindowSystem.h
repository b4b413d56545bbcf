#pragma once
#include "platform/WindowEvent.h"
#include <string>

// The game's one window with a fixed 640 x 480 client area.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Opens the captioned window centred on the screen; false when no window can be made (no
    // display), and then every other call does nothing.
    virtual bool open(const std::string& caption) = 0;
    // Takes the next waiting event; false when none waits.
    virtual bool pollEvent(WindowEvent& event) = 0;
    // Shows or hides the system pointer over the client area.
    virtual void showSystemCursor(bool shown) = 0;
};
