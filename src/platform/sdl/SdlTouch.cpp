/*
 * Turns finger events into picture positions and feeds them to gestures_, from which next() and
 * nextByNow() draw the resulting window events. Mouse events that SDL derived from touches are
 * swallowed on the way.
 */
#include "platform/sdl/SdlTouch.h"
#include "platform/Letterbox.h"
#include <cmath>

void SdlTouch::configure() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool SdlTouch::take(const SDL_Event& sdl, SDL_Window* window) {
    switch (sdl.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        takeFinger(sdl.tfinger, window);
        return true;
    case SDL_WINDOWEVENT:
        // The window's other handling sees the event too.
        if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            gestures_.letGo();
        }
        return false;
    default:
        // True here drops the event: it is taken, but no gesture hears of it.
        return fromTouch(sdl);
    }
}

bool SdlTouch::fromTouch(const SDL_Event& sdl) {
    switch (sdl.type) {
    case SDL_MOUSEMOTION:
        return sdl.motion.which == SDL_TOUCH_MOUSEID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return sdl.button.which == SDL_TOUCH_MOUSEID;
    case SDL_MOUSEWHEEL:
        return sdl.wheel.which == SDL_TOUCH_MOUSEID;
    default:
        return false;
    }
}

void SdlTouch::takeFinger(const SDL_TouchFingerEvent& finger, SDL_Window* window) {
    // A touch made from the mouse is ignored, since the mouse's own events already report it.
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    // SDL gives the finger's place as a share of the window's width and height.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Rounded down to a whole pixel: 0.5 of a width of 801 gives 400.
    const Point inWindow{static_cast<std::int32_t>(std::floor(finger.x * static_cast<float>(width))),
                         static_cast<std::int32_t>(std::floor(finger.y * static_cast<float>(height)))};
    const Point at = Letterbox({width, height}).toPicture(inWindow);
    // Milliseconds on the clock of SDL_GetTicks, which nextByNow() also passes on, so both times
    // can be compared.
    const std::int64_t now = finger.timestamp;
    switch (finger.type) {
    case SDL_FINGERDOWN:
        gestures_.fingerDown(finger.fingerId, at, now);
        break;
    case SDL_FINGERMOTION:
        gestures_.fingerMoved(finger.fingerId, at, now);
        break;
    // Only SDL_FINGERUP is left, as take() passes on just three types.
    default:
        gestures_.fingerUp(finger.fingerId, now);
        break;
    }
}

bool SdlTouch::next(WindowEvent& event) {
    return gestures_.next(event);
}

bool SdlTouch::nextByNow(WindowEvent& event) {
    // SdlWindowSystem::pollEvent comes here only once SDL's queue is empty, so a finger already
    // lifted is reported before time moves on.
    gestures_.advance(SDL_GetTicks());
    return gestures_.next(event);
}
