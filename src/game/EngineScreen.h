#pragma once
#include "base/Point.h"
#include "gui/ActionListener.h"
#include "gui/Layout.h"
#include "io/Serializable.h"
#include <memory>
#include <string>

class Engine;

// One screen of a game's stack: the playing board, the tally, the name entry, the overlays.
// Only the top screen of the stack gets input and updates; all are drawn from the bottom up.
class EngineScreen : public Serializable, public ActionListener {
public:
    // The layout is read from "<layoutName>.lay" with this screen as its listener.
    EngineScreen(Engine& engine, const std::string& layoutName);

    virtual void draw();
    virtual void update(float dt);
    virtual void keyPressed(const std::string& key);
    // The mouse goes to the layout unless a screen says otherwise.
    virtual void mouseMoved(Point point);
    virtual void mousePressed(Point point, const std::string& button);
    virtual void mouseReleased(Point point, const std::string& button);
    virtual void charTyped(char character);
    // Another screen now covers this one: nothing of it stays highlighted under the pointer.
    virtual void covered();
    // The game's window lost the keyboard focus to another window.
    virtual void focusLost();
    // True for the screen of a level still being played, which is kept when the game is left.
    virtual bool levelInPlay() const;
    // True while the screen takes typed text.
    virtual bool takesText() const;
    void onAction(const std::string& action) override;

protected:
    Engine& engine() { return engine_; }
    Layout& layout() { return *layout_; }

private:
    Engine& engine_;
    std::unique_ptr<Layout> layout_;
};
