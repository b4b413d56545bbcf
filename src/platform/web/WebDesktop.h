#pragma once
#include "platform/Desktop.h"

// The page around the game: messages in the browser's own dialog, web addresses in a new tab.
class WebDesktop : public Desktop {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override;
    // Opens the text as an address in a new tab; false when the browser blocked it.
    bool openDocument(const std::string& text) override;
};
