#include "platform/sdl/SdlWindowSystem.h"
#include "base/Picture.h"
#include "platform/Letterbox.h"
#include "platform/sdl/SdlKeyCodes.h"
#include <cmath>
#include <cstring>
#include <string>

namespace {
constexpr int clientWidth = picture::width;
constexpr int clientHeight = picture::height;
constexpr const char* windowClass = "gridbloom";
} // namespace

SdlWindowSystem::~SdlWindowSystem() {
    gamepads_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindowSystem::open(const std::string& caption) {
    // The window's class on X11 and app id on Wayland name the desktop entry gridbloom.desktop
    // (its StartupWMClass), so a launcher matches the window to its menu item and icon. SDL
    // would take the program file's name, which a copy or a package may change; SDL reads these
    // variables when video starts. One the player set is kept.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
    // SDL holds the screen saver off from the start of video, and on X11 it cannot let it run
    // again through SDL_EnableScreenSaver; the display holds it off only in full screen
    // (SdlScreenSaver). A value the player set in the environment is kept.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SdlTouch::configure();
    failure_.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure_ = SDL_GetError() + settingsOfVideo();
        return false;
    }
    videoStarted_ = true;
    if (!showsOnADisplay()) {
        failure_ = std::string("SDL found no display, only its video driver \"") +
                   SDL_GetCurrentVideoDriver() + "\", which draws into memory" + settingsOfVideo();
        return false;
    }
    scale_ = scaleOfDesktop();
    const Point size = scale_.toScreen({clientWidth, clientHeight});
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                               size.y, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        failure_ = SDL_GetError() + settingsOfVideo();
        return false;
    }
    windowedSize_ = size;
    const Point smallest = scale_.toScreen({clientWidth / 2, clientHeight / 2});
    SDL_SetWindowMinimumSize(window_, smallest.x, smallest.y);
    // SDL starts with text input on; the game asks for it only while a text field is shown, so
    // that no input method's window opens over the other screens.
    SDL_StopTextInput();
    gamepads_ = std::make_unique<SdlGamepads>();
    return true;
}

std::string SdlWindowSystem::settingsOfVideo() {
    // What SDL went by: the driver asked for, or the displays it looks for.
    const auto setting = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value ? std::string(name) + "=" + value : std::string(name) + " is not set";
    };
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    std::vector<std::string> settings;
    if (driverAsked) {
        settings.push_back(setting("SDL_VIDEODRIVER"));
    }
#ifndef _WIN32
    settings.push_back(setting("DISPLAY") + ", " + setting("WAYLAND_DISPLAY"));
#endif
    if (driverAsked) {
        std::string drivers = "SDL's video drivers:";
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            drivers += std::string(i == 0 ? " " : ", ") + SDL_GetVideoDriver(i);
        }
        settings.push_back(drivers);
    }
    std::string text;
    for (const std::string& part : settings) {
        text += (text.empty() ? " (" : "; ") + part;
    }
    return text.empty() ? text : text + ")";
}

bool SdlWindowSystem::showsOnADisplay() {
    // Without a display SDL falls back to drivers that draw into memory: a game there could be
    // neither seen nor closed. They are fine only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool memoryOnly = driver == "offscreen" || driver == "dummy";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !memoryOnly || (asked && driver == asked);
}

WindowScale SdlWindowSystem::scaleOfDesktop() {
    // Elsewhere SDL's figure is the screen's physical density, which no desktop scales windows
    // by. The window opens centred on the first display.
    const char* driver = SDL_GetCurrentVideoDriver();
    float dotsPerInch = 0;
    if (!driver || std::string(driver) != "windows" ||
        SDL_GetDisplayDPI(0, nullptr, &dotsPerInch, nullptr) != 0) {
        return WindowScale();
    }
    return WindowScale(static_cast<int>(std::lround(dotsPerInch)));
}

bool SdlWindowSystem::asksTheSystemForThePointer() {
    // Elsewhere SDL's global pointer is only the last motion's, relative to the window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver == "x11" || driver == "windows" || driver == "cocoa";
}

bool SdlWindowSystem::pollEvent(WindowEvent& event) {
    if (!window_) {
        return false;
    }
    // What the fingers made and what a controller's event made come before SDL's next event.
    SDL_Event sdl;
    while (!touch_.next(event) && !gamepads_->next(event)) {
        if (!SDL_PollEvent(&sdl)) {
            gamepads_->repeatHeld();
            return gamepads_->next(event) || touch_.nextByNow(event);
        }
        if (!gamepads_->take(sdl) && translate(sdl, event)) {
            return true;
        }
    }
    return true;
}

void SdlWindowSystem::setTextInput(bool on) {
    if (!window_) {
        return;
    }
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlWindowSystem::showSystemCursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

std::optional<Point> SdlWindowSystem::pointerOverClientArea() {
    if (!window_) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    if (asksTheSystemForThePointer()) {
        // The system's own pointer against the window's place now: the position SDL keeps from
        // the last motion is from before the window moved.
        SDL_GetGlobalMouseState(&x, &y);
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(window_, &left, &top);
        x -= left;
        y -= top;
    } else if (SDL_GetMouseFocus() == window_) {
        SDL_GetMouseState(&x, &y);
    } else {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return std::nullopt;
    }
    return toPicture(x, y);
}

void SdlWindowSystem::setIcon(int width, int height, const std::vector<std::uint32_t>& pixels) {
    if (!window_ || width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) {
        return;
    }
    // SDL copies the pixels; the surface only lends them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width,
                                                           height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

Point SdlWindowSystem::clientSize() const {
    if (!window_) {
        return {clientWidth, clientHeight};
    }
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
        return scale_.fromScreen(windowedSize_);
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return scale_.fromScreen({width, height});
}

void SdlWindowSystem::setClientSize(Point size) {
    if (window_) {
        const Point onScreen = scale_.toScreen(size);
        SDL_SetWindowSize(window_, onScreen.x, onScreen.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        windowedSize_ = onScreen;
    }
}

bool SdlWindowSystem::translate(const SDL_Event& sdl, WindowEvent& event) {
    event = WindowEvent{};
    if (touch_.take(sdl, window_)) {
        return false;
    }
    switch (sdl.type) {
    case SDL_QUIT:
        event.kind = WindowEvent::Kind::CloseRequested;
        return true;
    case SDL_WINDOWEVENT:
        return translateWindow(sdl.window, event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return translateKey(sdl.key, event);
    case SDL_TEXTINPUT:
        event.kind = WindowEvent::Kind::Text;
        event.text.assign(sdl.text.text, strnlen(sdl.text.text, sizeof sdl.text.text));
        return true;
    case SDL_MOUSEMOTION:
        event.kind = WindowEvent::Kind::Mouse;
        event.mouse = MouseEventKind::Move;
        event.position = toPicture(sdl.motion.x, sdl.motion.y);
        lastPointer_ = event.position;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = sdl.type == SDL_MOUSEBUTTONDOWN;
        event.kind = WindowEvent::Kind::Mouse;
        event.position = toPicture(sdl.button.x, sdl.button.y);
        if (sdl.button.button == SDL_BUTTON_LEFT) {
            event.mouse = down ? MouseEventKind::LeftDown : MouseEventKind::LeftUp;
        } else if (sdl.button.button == SDL_BUTTON_RIGHT) {
            event.mouse = down ? MouseEventKind::RightDown : MouseEventKind::RightUp;
        } else if (sdl.button.button == SDL_BUTTON_MIDDLE) {
            event.mouse = down ? MouseEventKind::MiddleDown : MouseEventKind::MiddleUp;
        } else {
            return false;
        }
        return true;
    }
    case SDL_MOUSEWHEEL:
        // Wheel events carry no position in picture pixels: the last motion's is the pointer's.
        event.kind = WindowEvent::Kind::Mouse;
        event.mouse = MouseEventKind::Wheel;
        event.position = lastPointer_;
        event.wheel = sdl.wheel.y;
        return true;
    default:
        return false;
    }
}

Point SdlWindowSystem::toPicture(int x, int y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return Letterbox({width, height}).toPicture({x, y});
}

bool SdlWindowSystem::translateWindow(const SDL_WindowEvent& window, WindowEvent& event) {
    switch (window.event) {
    case SDL_WINDOWEVENT_LEAVE:
        event.kind = WindowEvent::Kind::MouseLeft;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        event.kind = WindowEvent::Kind::Minimised;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        event.kind = WindowEvent::Kind::Restored;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        event.kind = WindowEvent::Kind::FocusLost;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Remembered for the next game; the picture follows by itself.
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
            windowedSize_ = {window.data1, window.data2};
        }
        return false;
    default:
        return false;
    }
}

bool SdlWindowSystem::translateKey(const SDL_KeyboardEvent& key, WindowEvent& event) {
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (alt && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
        // The accelerator switches the display; it is deliberately not also a Return for the
        // game, where it would confirm a name entry behind the player's back.
        if (!down || key.repeat) {
            return false;
        }
        event.kind = WindowEvent::Kind::ToggleFullscreen;
        return true;
    }
    event.kind = WindowEvent::Kind::Key;
    event.keyCode = virtualKeyCode(key.keysym);
    event.down = down;
    event.modifiers.shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    event.modifiers.control = (key.keysym.mod & KMOD_CTRL) != 0;
    event.modifiers.alt = alt;
    return true;
}
