/*
 * Gives screens their default behaviour: mouse events go to the layout the screen owns, while the
 * other events do nothing until a subclass overrides them.
 */
#include "game/EngineScreen.h"

// engine_ is declared before layout_, so it is already bound when the layout receives this screen
// as its listener.
EngineScreen::EngineScreen(Engine& engine, const std::string& layoutName)
    : engine_(engine), layout_(std::make_unique<Layout>(*this, layoutName)) {}

// The layout is not drawn or updated by default; a subclass must do both itself.
void EngineScreen::draw() {}
void EngineScreen::update(float) {}
void EngineScreen::keyPressed(const std::string&) {}
void EngineScreen::mouseMoved(Point point) {
    layout_->mouseMoved(point);
}
void EngineScreen::mousePressed(Point point, const std::string& button) {
    layout_->mousePressed(point, button);
}
void EngineScreen::mouseReleased(Point point, const std::string& button) {
    layout_->mouseReleased(point, button);
}
void EngineScreen::charTyped(char) {}
void EngineScreen::onAction(const std::string&) {}
bool EngineScreen::takesText() const {
    return false;
}
void EngineScreen::covered() {
    layout_->mouseLeft();
}
void EngineScreen::focusLost() {}
bool EngineScreen::levelInPlay() const {
    return false;
}
