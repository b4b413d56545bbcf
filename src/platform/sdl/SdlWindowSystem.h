#pragma once
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlGamepads.h"
#include <SDL.h>
#include <memory>

// The game's window on SDL. The display draws into the SDL window this object owns.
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
    bool translate(const SDL_Event& sdl, WindowEvent& event);
    bool translateWindow(const SDL_WindowEvent& window, WindowEvent& event);
    bool translateKey(const SDL_KeyboardEvent& key, WindowEvent& event);
    // A position in the window as a position in the picture the display letterboxes into it.
    Point toPicture(int x, int y) const;

    SDL_Window* window_ = nullptr;
    Point lastPointer_;
    // The size the window had before it went full screen.
    Point windowedSize_{640, 480};
    bool videoStarted_ = false;
    // The game controllers, from a successful open on.
    std::unique_ptr<SdlGamepads> gamepads_;
    std::string failure_;
};
