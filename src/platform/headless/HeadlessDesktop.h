#pragma once
#include "platform/Desktop.h"
#include <string>
#include <vector>

// Records what the game asked of the desktop.
class HeadlessDesktop : public Desktop {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override;
    bool openDocument(const std::string& text) override;

    std::vector<std::string> messageBoxes;
    std::vector<std::string> openedDocuments;
};
