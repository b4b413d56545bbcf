#pragma once
#include "application/Application.h"
#include <memory>

class FrontEnd;
class GameApp;
class Services;

// The program: owns the process-wide services (Services) and the game, ticks one frame at a time
// and tears everything down in a fixed order: the game, the services, the window shell.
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
    // The services exist before the base's window shell, which writes the log's first line.
    MainApplication(std::unique_ptr<Services> services, Platform& platform,
                    std::unique_ptr<FrontEnd> frontEnd);

    std::unique_ptr<Services> services_;
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<GameApp> game_;
};
