#pragma once
#include "application/State.h"
#include "base/Mode.h"
#include "media/AnimationPlayer.h"
#include <cstdint>
#include <memory>

class Engine;

// A game in progress as a top-level screen: the "back" picture with the engine drawn over it.
class GameState : public State {
public:
    GameState(GameApp& game, Mode mode);
    // Releases the picture, then ends the game with its board and screens.
    ~GameState() override;

    void update(float dt) override;
    void draw() override;
    void mouseMoved(Point point) override;
    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    void keyPressed(const std::string& key) override;
    void charTyped(char character) override;
    bool takesText() const override;
    void focusLost() override;

    Engine& engine() { return *engine_; }

private:
    std::unique_ptr<Engine> engine_;
    // Never advanced: it shows its first frame.
    AnimationPlayer back_;
};
