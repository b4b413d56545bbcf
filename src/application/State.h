#pragma once
#include "base/Point.h"
#include "io/Serializable.h"
#include <string>

class GameApp;

// One top-level screen: loading, menu, hiscores or a game. The game application owns exactly
// one; a screen replaces itself through GameApp::setState, which takes effect once its handler
// has returned.
class State : public Serializable {
public:
    explicit State(GameApp& game) : game_(game) {}

    virtual void update(float dt);
    virtual void draw();
    virtual void mouseMoved(Point point);
    virtual void mousePressed(Point point, const std::string& button);
    virtual void mouseReleased(Point point, const std::string& button);
    virtual void keyPressed(const std::string& key);
    virtual void charTyped(char character);
    // Asked when the window is to be closed.
    virtual bool mayClose();
    // True while the screen takes typed text: keys that type are then not the game's commands.
    virtual bool takesText() const;
    // Another window took the keyboard focus.
    virtual void focusLost();

protected:
    GameApp& game() { return game_; }

private:
    GameApp& game_;
};
