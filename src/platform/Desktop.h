#pragma once
#include <string>

// Services of the desktop around the game.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Shows a modal message with an OK button; returns when it is dismissed (or at once when no
    // desktop can show it).
    virtual void showMessageBox(const std::string& text, const std::string& caption) = 0;
    // Opens a document or web address with the desktop's default program, passing the text as
    // one argument and never through a shell; returns false when nothing could be started.
    virtual bool openDocument(const std::string& text) = 0;
};
