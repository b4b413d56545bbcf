/*
 * Tries SDL first for messages and turns to the wrapped desktop when SDL reports an error;
 * documents go straight to the wrapped desktop.
 */
#include "platform/sdl/SdlDesktop.h"
#include <SDL.h>

SdlDesktop::SdlDesktop(std::unique_ptr<Desktop> system) : system_(std::move(system)) {}

void SdlDesktop::showMessageBox(const std::string& text, const std::string& caption) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) != 0) {
        system_->showMessageBox(text, caption);
    }
}

bool SdlDesktop::openDocument(const std::string& text) {
    return system_->openDocument(text);
}
