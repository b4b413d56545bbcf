/*
 * Gives screens their default behaviour: events, updates and drawing do nothing, closing is
 * allowed and typed text is not taken.
 */
#include "application/State.h"

void State::update(float) {}
void State::draw() {}
void State::mouseMoved(Point) {}
void State::mousePressed(Point, const std::string&) {}
void State::mouseReleased(Point, const std::string&) {}
void State::keyPressed(const std::string&) {}
void State::charTyped(char) {}
bool State::mayClose() {
    return true;
}
bool State::takesText() const {
    return false;
}
void State::focusLost() {}
