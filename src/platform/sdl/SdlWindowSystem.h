#pragma once
#include "platform/WindowScale.h"
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/SdlTouch.h"
#include <SDL.h>
#include <memory>

// The game's window on SDL. The display draws into the SDL window this object owns. On Windows
// the program declares itself aware of the display's scale (its manifest), so the system
// leaves the window's pixels alone: the window is sized in the screen's pixels after the scale
// of the display it opens on, and the display scales the picture into them, as crisply as
// whole pixels allow.
class SdlWindowSystem : public WindowSystem {
public:
    ~SdlWindowSystem() override;
    bool open(const std::string& caption) override;
    std::string openFailure() const override { return failure_; }
    bool pollEvent(WindowEvent& event) override;
    void setTextInput(bool on) override;
    void showSystemCursor(bool shown) override;
    std::optional<Point> pointerOverClientArea() override;
    Point clientSize() const override;
    void setClientSize(Point size) override;
    void setIcon(int width, int height, const std::vector<std::uint32_t>& pixels) override;

    // The window, or none before a successful open.
    SDL_Window* window() const { return window_; }

private:
    static bool showsOnADisplay();
    static std::string settingsOfVideo();
    static bool asksTheSystemForThePointer();
    // The scale of the display the window opens on, where the system scales windows by it (on
    // Windows); 100 % elsewhere.
    static WindowScale scaleOfDesktop();
    bool translate(const SDL_Event& sdl, WindowEvent& event);
    bool translateWindow(const SDL_WindowEvent& window, WindowEvent& event);
    bool translateKey(const SDL_KeyboardEvent& key, WindowEvent& event);
    // A position in the window as a position in the picture the display letterboxes into it.
    Point toPicture(int x, int y) const;

    SDL_Window* window_ = nullptr;
    Point lastPointer_;
    WindowScale scale_;
    // The size the window had before it went full screen, in the screen's pixels.
    Point windowedSize_{640, 480};
    bool videoStarted_ = false;
    // The game controllers, from a successful open on.
    std::unique_ptr<SdlGamepads> gamepads_;
    std::string failure_;
    SdlTouch touch_;
};
