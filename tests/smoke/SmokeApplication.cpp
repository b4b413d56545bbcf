/*
 * Plays the real game from the loading screen to its end as a small step machine. Each tick() lets
 * the game run a frame, then drive() compares the state shown with step_ and moves on, sends input
 * or fails on a time limit. Input goes into SDL's event queue, so its effect is seen only in a
 * later tick. enter() restarts the step's clock and clears the flags that keep input from being
 * sent twice, while fail() notes the reason and asks for the quit.
 */
#include "SmokeApplication.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "game/EngineConfirmation.h"
#include "game/GameState.h"
#include "gui/Button.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "screens/FrontEndScreens.h"
#include "screens/MenuState.h"
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Watchdog bounds, far above what a step takes (the loading screen under the sanitizers on two
// busy cores included), so only a game that stopped answering fails them.
constexpr double loadingSeconds = 120.0;
// Counted on top of a step's own pause where it has one: the menu fails after 0.5 + 20 = 20.5 s,
// the game after 1.5 + 20 = 21.5 s.
constexpr double stepSeconds = 20.0;
// How long the menu and the game run before the next input, so their music, animations and
// drawing run for a while.
constexpr double menuSeconds = 0.5;
constexpr double playingSeconds = 1.5;

} // namespace

SmokeApplication::SmokeApplication(Platform& platform, Ending ending)
    : MainApplication(platform, std::make_unique<FrontEndScreens>()), ending_(ending) {
    if (auto* sdl = dynamic_cast<SdlWindowSystem*>(platform.window.get())) {
        window_ = sdl->window();
    }
}

const char* SmokeApplication::name(Step step) {
    switch (step) {
    case Step::loading:
        return "loading";
    case Step::menu:
        return "menu";
    case Step::playing:
        return "playing";
    case Step::asked:
        return "exit question";
    case Step::hungUp:
        return "hung up";
    }
    return "?";
}

void SmokeApplication::tick() {
    MainApplication::tick();
    // After a quit request step_ stays as it was, because quitFromTheQuestion() and
    // endedAfterTheHangUp() judge the run by the step it ended in.
    if (!quitRequested()) {
        drive();
    }
}

void SmokeApplication::drive() {
    GameApp& game = *this->game();
    auto* playing = dynamic_cast<GameState*>(&game.state());
    switch (step_) {
    case Step::loading:
        if (dynamic_cast<MenuState*>(&game.state())) {
            enter(Step::menu);
        } else if (secondsInStep() > loadingSeconds) {
            fail("the menu did not show");
        }
        break;
    case Step::menu:
        if (playing) {
            enter(Step::playing);
        } else if (secondsInStep() > menuSeconds + stepSeconds) {
            fail("the EASY button did not start a game");
        } else if (secondsInStep() > menuSeconds && !pushed_) {
            // Takes two ticks: the first call only moves the pointer, the second clicks and sets
            // pushed_.
            clickMenuButton("easy");
        }
        break;
    case Step::playing:
        if (playing && dynamic_cast<EngineConfirmation*>(&playing->engine().top())) {
            enter(Step::asked);
        } else if (secondsInStep() > playingSeconds + stepSeconds) {
            fail("Q did not ask before leaving");
        } else if (secondsInStep() > playingSeconds && !pushed_) {
            if (ending_ == Ending::hangUp) {
                hangUp();
            } else {
                pressKey("Q");
            }
        }
        break;
    // No step follows this one or the asked one: the game has to end by itself, and drive() is no
    // longer called once a quit is requested.
    case Step::hungUp:
        if (secondsInStep() > stepSeconds) {
            fail("SIGHUP did not end the game");
        }
        break;
    case Step::asked: {
        // Null once the question has closed, so the yes key goes only to an open question.
        auto* question = playing ? dynamic_cast<EngineConfirmation*>(&playing->engine().top()) : nullptr;
        if (secondsInStep() > stepSeconds) {
            fail("the yes key did not end the game");
        } else if (question && !pushed_) {
            pressKey(question->yesKey());
        }
        break;
    }
    }
}

// The loading step is the starting value and never comes through here, so the timeline begins with
// the menu.
void SmokeApplication::enter(Step step) {
    step_ = step;
    stepStarted_ = Clock::now();
    const double seconds = std::chrono::duration<double>(stepStarted_ - started_).count();
    char when[32];
    std::snprintf(when, sizeof when, " %.1f s", seconds);
    timeline_ += (timeline_.empty() ? "" : ", ") + std::string(name(step)) + when;
    pointerPlaced_ = false;
    // The click in the menu leaves this set; if it stayed set, Q would be held back and the
    // playing step would run into its time limit.
    pushed_ = false;
}

double SmokeApplication::secondsInStep() const {
    return std::chrono::duration<double>(Clock::now() - stepStarted_).count();
}

void SmokeApplication::fail(const std::string& why) {
    failure_ = why + " (at the step \"" + name(step_) + "\")";
    requestQuit();
}

void SmokeApplication::clickMenuButton(const std::string& action) {
    auto* menu = dynamic_cast<MenuState*>(&game()->state());
    const Layout& layout = menu->layout();
    for (std::size_t i = 0; i < layout.size(); ++i) {
        auto* button = dynamic_cast<Button*>(&layout.widget(i));
        if (button && button->action() == action) {
            const Rect& rect = button->rect();
            const int x = rect.x + rect.width / 2;
            const int y = rect.y + rect.height / 2;
            SDL_Event event{};
            if (!pointerPlaced_) {
                // The pointer comes over the button in one frame and clicks in the next.
                event.type = SDL_MOUSEMOTION;
                event.motion.windowID = SDL_GetWindowID(window_);
                event.motion.x = x;
                event.motion.y = y;
                push(event);
                pointerPlaced_ = true;
                return;
            }
            for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                event = SDL_Event{};
                event.type = type;
                event.button.windowID = SDL_GetWindowID(window_);
                event.button.button = SDL_BUTTON_LEFT;
                event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                event.button.clicks = 1;
                event.button.x = x;
                event.button.y = y;
                push(event);
            }
            pushed_ = true;
            return;
        }
    }
    fail("the menu has no button \"" + action + "\"");
}

void SmokeApplication::pressKey(const std::string& keyName) {
    const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
    if (key == SDLK_UNKNOWN) {
        fail("SDL knows no key \"" + keyName + "\"");
        return;
    }
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(window_);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        // The scancode depends on the keyboard layout in use, so it is derived from the key to
        // keep the two in agreement.
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = KMOD_NONE;
        push(event);
    }
    pushed_ = true;
}

void SmokeApplication::hangUp() {
#ifdef SIGHUP
    // Entered before the signal is raised, so the time limit covers its handling and the step is
    // already current however soon the game ends.
    enter(Step::hungUp);
    std::raise(SIGHUP);
#else
    fail("this system has no SIGHUP");
#endif
}

void SmokeApplication::push(SDL_Event event) {
    // SDL returns 0 when an event filter drops the event; that is no failure here and shows only
    // as a step running out of time.
    if (SDL_PushEvent(&event) < 0) {
        fail(std::string("SDL_PushEvent failed: ") + SDL_GetError());
    }
}
