#include "gui/LockButton.h"
#include "2d/Renderer.h"
#include "gui/Layout.h"

void LockButton::mousePressed(Point, const std::string&) {
    isPressed_ = true;
    // The click comes after the action, which may end the screen: only a copy is used then.
    const std::string sound = sound_;
    owner().deliver(action_);
    playClick(sound);
}

void LockButton::mouseReleased(Point, const std::string&) {}
void LockButton::mouseMovedOver(Point) {
    over_ = true;
}
void LockButton::mouseLeft() {
    over_ = false;
}
void LockButton::update(float) {}

void LockButton::draw() {
    Renderer& renderer = Renderer::instance();
    renderer.shiftOrigin(rect_.x, rect_.y);
    currentLook().draw();
    renderer.restoreOrigin();
}
