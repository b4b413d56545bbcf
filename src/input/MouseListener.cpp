/*
 * Ties registration to the object's lifetime and supplies empty handlers, so a subclass overrides
 * only the events it needs.
 */
#include "input/MouseListener.h"
#include "input/InputDispatcher.h"

MouseListener::MouseListener() {
    InputDispatcher::instance().addMouseListener(this);
}

MouseListener::~MouseListener() {
    // With the dispatcher already destroyed there is nothing to leave, and instance would create
    // another.
    if (InputDispatcher* dispatcher = InputDispatcher::existing()) {
        dispatcher->removeMouseListener(this);
    }
}

void MouseListener::mouseMoved(Point) {}
void MouseListener::mouseWheel(int) {}
void MouseListener::mousePressed(Point, const std::string&) {}
void MouseListener::mouseReleased(Point, const std::string&) {}
