#include "platform/sdl/SdlDisplay.h"
#include <algorithm>

namespace {
int driverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) {
            return i;
        }
    }
    return -1;
}
} // namespace

SdlDisplay::SdlDisplay(SDL_Window* window, const std::string& driver) : window_(window) {
    if (!window_) {
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Without this the software path would go through an OpenGL framebuffer emulation.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int index = driver.empty() ? -1 : driverIndex(driver);
    renderer_ = SDL_CreateRenderer(window_, index, 0);
    if (!renderer_) {
        return;
    }
    SDL_RenderSetLogicalSize(renderer_, width, height);
    createTexture();
    fullScreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    keepScreenSaver();
}

SdlDisplay::~SdlDisplay() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
}

bool SdlDisplay::present(const std::uint32_t* pixels, int pitch) {
    if (!renderer_) {
        return false;
    }
    // A lost device takes the texture with it: make a new one and try once more.
    if (!upload(pixels, pitch) && !(createTexture() && upload(pixels, pitch))) {
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlDisplay::setFullScreen(bool fullScreen) {
    if (!window_ || SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    fullScreen_ = fullScreen;
    brightness_ = 255;
    if (texture_) {
        SDL_SetTextureColorMod(texture_, brightness_, brightness_, brightness_);
    }
    keepScreenSaver();
    return true;
}

void SdlDisplay::keepScreenSaver() {
    // A game in a window is one window among others: the screen saver and power saving go on as
    // usual. Only a game that fills the screen holds them off.
    if (fullScreen_) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool SdlDisplay::setBrightness(int step) {
    if (!fullScreen_ || !texture_) {
        return false;
    }
    brightness_ = static_cast<Uint8>(std::clamp(step, 0, 255));
    return SDL_SetTextureColorMod(texture_, brightness_, brightness_, brightness_) == 0;
}

std::string SdlDisplay::driverName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) {
        return {};
    }
    return info.name;
}

bool SdlDisplay::createTexture() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        return false;
    }
    SDL_SetTextureColorMod(texture_, brightness_, brightness_, brightness_);
    return true;
}

bool SdlDisplay::upload(const std::uint32_t* pixels, int pitch) {
    return texture_ && SDL_UpdateTexture(texture_, nullptr, pixels, pitch * 4) == 0;
}
