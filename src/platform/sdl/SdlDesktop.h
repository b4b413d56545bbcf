#pragma once
#include "platform/Desktop.h"
#include <memory>

// The desktop with SDL's message boxes; documents open, and messages fall back, through the
// system's own desktop.
class SdlDesktop : public Desktop {
public:
    explicit SdlDesktop(std::unique_ptr<Desktop> system);
    // A real message box; the system desktop's when SDL can show none.
    void showMessageBox(const std::string& text, const std::string& caption) override;
    bool openDocument(const std::string& text) override;

private:
    std::unique_ptr<Desktop> system_;
};
