#pragma once
#include "game/EngineScreen.h"

// The screen on which the level is played: the board and the HUD, tile turns by mouse, the clock,
// and the keys and buttons for a new level, help, giving up, the menu, quitting, the turn speed
// and the background. When every tile is connected it hands over to the end-of-level screen.
class EnginePlaying : public EngineScreen {
public:
    explicit EnginePlaying(Engine& engine);

    void draw() override;
    // Tiles advance, the board is flooded, then either the level is solved or the clock runs.
    void update(float dt) override;
    void keyPressed(const std::string& key) override;
    // A press on the board turns the tile under it: the left button lowers the orientation, any
    // other raises it. Every press on a tile counts, even one the tile ignores.
    void mousePressed(Point point, const std::string& button) override;
    void onAction(const std::string& action) override;

    // The turn speed moves by this step between these bounds.
    static constexpr float speedStep = 0.1f;
    static constexpr float fastestSpeed = 5.0f;
    static constexpr float slowestSpeed = 0.3f;
    // "ROTATION SPEED: " and the speed printed with "%g".
    static std::string speedMessage(float speed);

private:
    void showSpeed();
};
