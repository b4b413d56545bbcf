#pragma once
#include "platform/Display.h"
#include <SDL.h>
#include <string>

// Shows the frames in an SDL window through a streaming texture, scaled to the window with a
// logical size of 640 x 480 (full screen letterboxes; SDL reports mouse positions in those 640 x
// 480 pixels). No vsync: the game paces itself. Brightness is the texture's colour modulation,
// applied only in full screen.
//
// The window is used, not owned: the window shell (SdlWindowSystem) creates it and must outlive
// the display. With no window, or when SDL cannot make a renderer for it, every call fails.
class SdlDisplay : public Display {
public:
    // The SDL render driver measured cheapest under X11 that keeps full screen and brightness.
    static constexpr const char* preferredDriver = "software";

    // driver: an SDL render driver name ("software", "opengl", ...); empty lets SDL choose.
    explicit SdlDisplay(SDL_Window* window, const std::string& driver = preferredDriver);
    ~SdlDisplay() override;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    bool present(const std::uint32_t* pixels, int pitch) override;
    bool setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override { return fullScreen_; }
    bool setBrightness(int step) override;

    // The driver SDL actually uses, or empty without a renderer.
    std::string driverName() const;

private:
    bool createTexture();
    bool upload(const std::uint32_t* pixels, int pitch);
    // The screen saver runs in a window and is held off in full screen.
    void keepScreenSaver();

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool fullScreen_ = false;
    Uint8 brightness_ = 255;
};
