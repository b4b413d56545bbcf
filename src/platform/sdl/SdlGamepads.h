#pragma once
#include "platform/GamepadTracker.h"
#include "platform/WindowEvent.h"
#include <SDL.h>
#include <deque>
#include <map>
#include <memory>
#include <vector>

// The game controllers on SDL: each one plugged in is opened (those present at the start too,
// which SDL reports as plugged in), each one pulled out closed, and what they do becomes window
// events through a GamepadTracker. Without SDL's controller support there are none.
class SdlGamepads {
public:
    // Starts SDL's controller support; when it cannot start, no controller ever reports.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Takes in an SDL event of a controller (true), whose window events wait for next(); false
    // for every other event.
    bool take(const SDL_Event& sdl);
    // Adds the repeats of held directions due now to the waiting events, none while the game is
    // in the background (unless SDL is told to hear controllers there).
    void repeatHeld();
    // The next waiting window event; false when none waits.
    bool next(WindowEvent& event);

private:
    struct CloseController {
        void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
    };

    void added(int deviceIndex);
    void removed(SDL_JoystickID id);
    void button(const SDL_ControllerButtonEvent& button);
    void axis(const SDL_ControllerAxisEvent& axis);
    void wait(std::vector<WindowEvent> events);

    bool started_ = false;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, CloseController>> open_;
    GamepadTracker tracker_;
    std::deque<WindowEvent> waiting_;
};
