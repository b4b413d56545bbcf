#pragma once
#include "gui/Widget.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include "media/Image.h"
#include <string>

// An animated image button with normal, over and pressed looks, an optional white-is-clickable
// hit mask, a click sound, a tool-tip and an action reported when it is clicked.
class Button : public Widget {
public:
    Button(Layout& owner, Rect rect);

    void setAttribute(const std::string& name, const std::string& value) override;
    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    void mouseMovedOver(Point point) override;
    void mouseLeft() override;
    void draw() override;
    void update(float dt) override;
    bool hitTest(int x, int y) override;

    const std::string& action() const { return action_; }
    bool isOver() const { return over_; }

    // The tool-tip shows once the pointer has rested this long.
    static constexpr float hintDelay = 0.5f;

protected:
    // Whichever look the button's state asks for.
    AnimationPlayer& currentLook();
    static void playClick(const std::string& sound);
    // The attributes besides the rectangle and the mask; others are ignored.
    void setLookAttribute(const std::string& name, const std::string& value);
    void drawHint() const;

    Image mask_;
    AnimationPlayer normal_;
    AnimationPlayer pressedLook_;
    AnimationPlayer overLook_;
    std::string sound_;
    FontHandle hintFont_;
    bool over_ = false;
    Point mouse_;
    bool isPressed_ = false;
    std::string action_;
    std::string hint_;
    float hoverTime_ = 0.0f;
};
