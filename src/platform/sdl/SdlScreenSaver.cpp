#include "platform/sdl/SdlScreenSaver.h"
#include <SDL_syswm.h>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X server's screen saver extension, from the library SDL itself loads for it.
struct ScreenSaverExtension {
    using Query = Bool (*)(Display*, int*, int*);
    using Suspend = void (*)(Display*, Bool);
    Query queryExtension = nullptr;
    Query queryVersion = nullptr;
    Suspend suspend = nullptr;

    ScreenSaverExtension() {
        void* library = SDL_LoadObject("libXss.so.1");
        if (library) {
            queryExtension = reinterpret_cast<Query>(SDL_LoadFunction(library, "XScreenSaverQueryExtension"));
            queryVersion = reinterpret_cast<Query>(SDL_LoadFunction(library, "XScreenSaverQueryVersion"));
            suspend = reinterpret_cast<Suspend>(SDL_LoadFunction(library, "XScreenSaverSuspend"));
        }
    }

    // Suspension came with version 1.1; asking a server without it would be an X error.
    bool suspends(Display* display) const {
        int major = 0;
        int minor = 0;
        return queryExtension && queryVersion && suspend && queryExtension(display, &major, &minor) &&
               queryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 1));
    }
};

// SDL (2.26) holds an X server's screen saver off with the server's own suspension when no
// desktop service took its D-Bus request, but lets it run again only through D-Bus, so that
// suspension stays for the life of the process. The server counts suspensions per connection:
// one more end of it on SDL's connection ends SDL's, and does nothing when SDL made none.
void endX11Suspension(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    static const ScreenSaverExtension extension;
    if (extension.suspends(info.info.x11.display)) {
        extension.suspend(info.info.x11.display, False);
    }
}
#else
void endX11Suspension(SDL_Window*) {}
#endif

} // namespace

void SdlScreenSaver::holdOff(bool held, SDL_Window* window) {
    if (held) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
        endX11Suspension(window);
    }
}
