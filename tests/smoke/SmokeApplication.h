#pragma once
#include "application/MainApplication.h"
#include <SDL.h>
#include <chrono>
#include <string>

struct Platform;

// The game exactly as main.cpp builds it, played through SDL's own event queue: after each frame
// it looks at the screen shown and pushes the events a player would give next (the menu's EASY
// button; in the game Q, then the exit question's yes key), which the real message loop then
// reads through SDL like any other input. Or, in the game, the process hangs up on itself
// (SIGHUP, as when its terminal is closed). A step that is not reached in time ends the run.
class SmokeApplication : public MainApplication {
public:
    enum class Step { loading, menu, playing, asked, hungUp };
    enum class Ending { question, hangUp };

    SmokeApplication(Platform& platform, Ending ending);

    void tick() override;

    // Why the run was ended early, or empty.
    const std::string& failure() const { return failure_; }
    // When each step was reached, in seconds from the start: "menu 2.1 s, playing 2.7 s, ...".
    const std::string& timeline() const { return timeline_; }
    // True when the game ended itself, answering yes to its exit question.
    bool quitFromTheQuestion() const { return failure_.empty() && step_ == Step::asked && quitRequested(); }
    // True when the game ended itself after it hung up on itself in a game.
    bool endedAfterTheHangUp() const { return failure_.empty() && step_ == Step::hungUp; }
    static const char* name(Step step);

private:
    using Clock = std::chrono::steady_clock;

    void drive();
    void enter(Step step);
    double secondsInStep() const;
    void fail(const std::string& why);

    void clickMenuButton(const std::string& action);
    void pressKey(const std::string& keyName);
    void push(SDL_Event event);
    void hangUp();

    Ending ending_;
    SDL_Window* window_ = nullptr;
    Step step_ = Step::loading;
    Clock::time_point started_ = Clock::now();
    Clock::time_point stepStarted_ = started_;
    bool pointerPlaced_ = false;
    bool pushed_ = false;
    std::string failure_;
    std::string timeline_;
};
