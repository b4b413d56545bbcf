#pragma once
#include "gui/Button.h"

// A latching button: it reports its action on the press and stays pressed until its screen
// releases it. Its looks do not animate and it has no tool-tip.
class LockButton : public Button {
public:
    using Button::Button;

    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    void mouseMovedOver(Point point) override;
    void mouseLeft() override;
    void update(float dt) override;
    void draw() override;

    void setPressed(bool pressed) { isPressed_ = pressed; }
    bool isPressed() const { return isPressed_; }
};
