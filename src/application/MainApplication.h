#pragma once
#include "application/Application.h"
#include <memory>

class Display;
class FrontEnd;
class GameApp;

// The program: creates the services in a fixed order around the game, ticks one frame at a time
// and tears everything down in the reverse of what the services need.
class MainApplication : public Application {
public:
    // The front end gives the first screen and the screens a game leads to.
    MainApplication(Platform& platform, std::unique_ptr<FrontEnd> frontEnd);
    ~MainApplication() override;

    bool mayClose() override;
    // Clear, update with the last measured step, draw, measure, present.
    void tick() override;
    void mouseLeft() override;
    void windowMinimised(bool minimised) override;
    void focusLost() override;

    // None when the shell could not start (a second copy, or no window).
    GameApp* game() { return game_.get(); }

private:
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<GameApp> game_;
};
