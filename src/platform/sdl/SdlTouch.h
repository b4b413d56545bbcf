#pragma once
#include "platform/TouchGestures.h"
#include "platform/WindowEvent.h"
#include <SDL.h>

// The fingers on a touch screen over the game's window, read as the game's mouse and keys
// (TouchGestures): a tap, a held press, a two-finger tap.
class SdlTouch {
public:
    // Before video starts: SDL makes no mouse events of its own from touches (a tap would click
    // twice) nor touches from the mouse.
    static void configure();

    // Takes the fingers' events over the window, and drops the mouse events SDL made from
    // touches all the same; false for every other event. A window that loses the focus loses
    // the fingers on it too.
    bool take(const SDL_Event& sdl, SDL_Window* window);
    // The next event the fingers made, none of them moving since their last event.
    bool next(WindowEvent& event);
    // The same, once the time until now has passed: a press held long enough counts then.
    bool nextByNow(WindowEvent& event);

private:
    static bool fromTouch(const SDL_Event& sdl);
    void takeFinger(const SDL_TouchFingerEvent& finger, SDL_Window* window);

    TouchGestures gestures_;
};
