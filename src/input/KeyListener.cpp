/*
 * Ties registration to the object's lifetime and supplies empty handlers, so a subclass overrides
 * only what it needs.
 */
#include "input/KeyListener.h"
#include "input/InputDispatcher.h"

KeyListener::KeyListener() {
    InputDispatcher::instance().addKeyListener(this);
}

KeyListener::~KeyListener() {
    // Calling instance here could create a new dispatcher during shutdown.
    if (InputDispatcher* dispatcher = InputDispatcher::existing()) {
        dispatcher->removeKeyListener(this);
    }
}

void KeyListener::keyPressed(const std::string&) {}
void KeyListener::keyReleased(const std::string&) {}
void KeyListener::charTyped(char) {}
