#pragma once
#include <string>

// Receives key names ("Escape", "A", "F1", ...) and typed characters. Registers itself with the
// input dispatcher on construction and unregisters on destruction.
class KeyListener {
public:
    KeyListener();
    virtual ~KeyListener();
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    // A key went down, again for every auto-repeat.
    virtual void keyPressed(const std::string& key);
    virtual void keyReleased(const std::string& key);
    // The system's text input typed a character (its Latin-1 byte), when its key went down.
    virtual void charTyped(char character);
};
