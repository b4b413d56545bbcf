#pragma once
#include "platform/Display.h"
#include "platform/WindowPicture.h"
#include <SDL.h>
#include <vector>

// Shows the frames in an SDL window by writing into the window's own surface, letterboxed and
// scaled to the window (full screen included), and sends the window system only the parts that
// changed. No vsync: the game paces itself. Brightness is applied to the
// pixels written, only in full screen.
//
// The window is used, not owned: the window shell (SdlWindowSystem) creates it and must outlive
// the display. With no window, or when SDL gives the window no surface, every present fails.
class SdlDisplay : public Display {
public:
    explicit SdlDisplay(SDL_Window* window);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool present(const std::uint32_t* pixels, int pitch, std::span<const Rect> changed) override;
    bool setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override { return fullScreen_; }
    bool setBrightness(int step) override;

private:
    static int watchWindow(void* display, SDL_Event* event);
    // Where the picture goes: the surface itself when it holds XRGB8888, else a copy converted
    // into it after each frame.
    WindowPicture::Target targetFor(SDL_Surface& surface);
    void convertInto(SDL_Surface& surface, const std::vector<Rect>& written) const;
    // The screen saver runs in a window and is held off in full screen.
    void keepScreenSaver();

    SDL_Window* window_;
    Uint32 windowId_ = 0;
    WindowPicture picture_;
    SDL_Surface* surface_ = nullptr;
    std::vector<std::uint32_t> converted_;
    std::vector<SDL_Rect> rects_;
    bool fullScreen_ = false;
};
