/*
 * Copies the changed parts of each frame into the window's surface and asks SDL to show just those
 * parts. A present fetches the surface, has picture_ draw into a target of 32-bit pixels, converts
 * the result if the surface has another format, and passes on the rectangles that picture_ says it
 * wrote. Partial updates only work while the surface still holds the earlier picture, so an event
 * watch, a new surface and a mode change each ask picture_ for a full redraw.
 */
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlScreenSaver.h"
#include <string>

namespace {
bool holdsXrgb(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && format.Rmask == 0x00FF0000 && format.Gmask == 0x0000FF00 &&
           format.Bmask == 0x000000FF;
}

bool needsAllPixelsAgain(Uint8 windowEvent) {
    switch (windowEvent) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return true;
    default:
        return false;
    }
}
} // namespace

SdlDisplay::SdlDisplay(SDL_Window* window) : window_(window) {
    if (!window_) {
        return;
    }
    // On X11 the window's own shared-memory image is the cheapest way to the screen; SDL's
    // default there would put an OpenGL texture behind the window surface. Elsewhere SDL knows
    // best.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL reads this hint when it creates the window surface, so it has to be set before the first
    // present asks for one.
    if (driver && std::string(driver) == "x11") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    windowId_ = SDL_GetWindowID(window_);
    fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // SDL keeps this raw pointer until the destructor removes the watch, so the object must stay
    // at one address.
    SDL_AddEventWatch(&SdlDisplay::watchWindow, this);
    keepScreenSaver();
}

SdlDisplay::~SdlDisplay() {
    if (window_) {
        SDL_DelEventWatch(&SdlDisplay::watchWindow, this);
    }
}

int SdlDisplay::watchWindow(void* display, SDL_Event* event) {
    auto& self = *static_cast<SdlDisplay*>(display);
    // The watch sees the events of the whole program, so the window id is compared first.
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == self.windowId_ &&
        needsAllPixelsAgain(event->window.event)) {
        self.picture_.redrawAll();
    }
    return 0;
}

bool SdlDisplay::present(const std::uint32_t* pixels, int pitch, std::span<const Rect> changed) {
    if (!window_) {
        return false;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        return false;
    }
    // SDL replaces the surface after a resize, and the new one holds nothing of earlier frames;
    // the changed parts alone would leave the rest unpainted.
    if (surface != surface_) {
        surface_ = surface;
        picture_.redrawAll();
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        return false;
    }
    const std::vector<Rect>& written = picture_.show(pixels, pitch, changed, targetFor(*surface));
    convertInto(*surface, written);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    if (written.empty()) {
        return true;
    }
    rects_.clear();
    for (const Rect& rect : written) {
        rects_.push_back({rect.x, rect.y, rect.width, rect.height});
    }
    return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

WindowPicture::Target SdlDisplay::targetFor(SDL_Surface& surface) {
    if (holdsXrgb(*surface.format)) {
        // SDL counts the pitch in bytes, the target in pixels: 2560 bytes make 640 pixels.
        return {static_cast<std::uint32_t*>(surface.pixels), surface.pitch / 4, {surface.w, surface.h}};
    }
    converted_.resize(static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h));
    return {converted_.data(), surface.w, {surface.w, surface.h}};
}

void SdlDisplay::convertInto(SDL_Surface& surface, const std::vector<Rect>& written) const {
    if (holdsXrgb(*surface.format)) {
        return;
    }
    const int bytes = surface.format->BytesPerPixel;
    for (const Rect& rect : written) {
        // Both offsets lead to the same corner. For a rect at (10, 2), a surface 640 wide starts
        // reading at pixel 2 * 640 + 10 = 1290; with 3 bytes a pixel and a pitch of 1920, writing
        // starts at byte 2 * 1920 + 10 * 3 = 3870.
        const std::uint32_t* from = converted_.data() + static_cast<std::size_t>(rect.y) * surface.w + rect.x;
        auto* to = static_cast<std::uint8_t*>(surface.pixels) +
                   static_cast<std::size_t>(rect.y) * surface.pitch +
                   static_cast<std::size_t>(rect.x) * bytes;
        SDL_ConvertPixels(rect.width, rect.height, SDL_PIXELFORMAT_RGB888, from, surface.w * 4,
                          surface.format->format, to, surface.pitch);
    }
}

bool SdlDisplay::setFullScreen(bool fullScreen) {
    if (!window_ || SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    fullScreen_ = fullScreen;
    // Each successful switch returns to full brightness, so a dimmed step has to be set again
    // after entering full screen. A failed switch leaves mode and brightness as they were.
    picture_.setBrightness(255);
    picture_.redrawAll();
    keepScreenSaver();
    return true;
}

void SdlDisplay::keepScreenSaver() {
    // A game in a window is one window among others: the screen saver and power saving go on as
    // usual. Only a game that fills the screen holds them off.
    SdlScreenSaver::holdOff(fullScreen_, window_);
}

bool SdlDisplay::setBrightness(int step) {
    if (!fullScreen_) {
        return false;
    }
    picture_.setBrightness(step);
    return true;
}
