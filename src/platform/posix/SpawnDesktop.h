#pragma once
#include "platform/Desktop.h"

// Opens documents with xdg-open, started directly with the text as its one argument. Message
// boxes go to standard error; the SDL platform replaces them with real ones.
class SpawnDesktop : public Desktop {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override;
    bool openDocument(const std::string& text) override;
};
