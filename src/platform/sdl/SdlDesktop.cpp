#include "platform/sdl/SdlDesktop.h"
#include <SDL.h>

void SdlDesktop::showMessageBox(const std::string& text, const std::string& caption) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) != 0) {
        SpawnDesktop::showMessageBox(text, caption);
    }
}
