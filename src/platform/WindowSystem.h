#pragma once
#include "platform/WindowEvent.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's one window. Its client area starts at 640 x 480 and may be resized by the player;
// the picture scales into it with its shape kept. Its sizes are pixels at the desktop's 100 %:
// on a desktop scaled to 200 % the window is 1280 x 960 of the screen's pixels and says
// 640 x 480, so that a size kept from one screen looks the same on another.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Opens the captioned window centred on the screen; false when no window can be made (no
    // display), and then every other call does nothing.
    virtual bool open(const std::string& caption) = 0;
    // Why the last open failed, for the player to read: the system's own reason and the settings
    // it went by; empty when no open failed.
    virtual std::string openFailure() const = 0;
    // Takes the next waiting event; false when none waits.
    virtual bool pollEvent(WindowEvent& event) = 0;
    // Turns the system's text input (Text events, an input method's window) on or off; it is off
    // from open on. Nothing when no window is open.
    virtual void setTextInput(bool on) = 0;
    // Shows or hides the system pointer over the client area.
    virtual void showSystemCursor(bool shown) = 0;
    // Where the pointer is now, in pixels of the picture, when it is over the client area (the
    // bars around a letterboxed picture included); none when it is elsewhere, when the system
    // cannot tell, or when no window is open.
    virtual std::optional<Point> pointerOverClientArea() = 0;
    // The client area's size as a window (in full screen, the size it returns to); 640 x 480
    // when no window is open.
    virtual Point clientSize() const = 0;
    // Resizes the window's client area; nothing when no window is open.
    virtual void setClientSize(Point size) = 0;
    // Gives the window its icon: width x height pixels, ARGB8888 (alpha 0 transparent), rows
    // top down; nothing when no window is open.
    virtual void setIcon(int width, int height, const std::vector<std::uint32_t>& pixels) = 0;
};
