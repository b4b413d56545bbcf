#pragma once
#include "platform/Desktop.h"

// The Windows shell: message boxes of the system, documents and web addresses opened with the
// program the user chose for them.
class ShellDesktop : public Desktop {
public:
    ShellDesktop();
    ~ShellDesktop() override;
    ShellDesktop(const ShellDesktop&) = delete;
    ShellDesktop& operator=(const ShellDesktop&) = delete;

    void showMessageBox(const std::string& text, const std::string& caption) override;
    bool openDocument(const std::string& text) override;

private:
    bool comReady_ = false;
};
