#include "platform/win32/ShellDesktop.h"
#include "platform/win32/WideText.h"
#include <windows.h>

// The shell's headers build on windows.h.
#include <objbase.h>
#include <shellapi.h>

// Some shell handlers of addresses are COM objects, which need COM on the thread that opens them.
ShellDesktop::ShellDesktop()
    : comReady_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ShellDesktop::~ShellDesktop() {
    if (comReady_) {
        CoUninitialize();
    }
}

void ShellDesktop::showMessageBox(const std::string& text, const std::string& caption) {
    MessageBoxW(nullptr, widetext::widen(text).c_str(), widetext::widen(caption).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

bool ShellDesktop::openDocument(const std::string& text) {
    // The text goes to the shell as the file to open, never through a command line.
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", widetext::widen(text).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success (the result is an old-style instance handle).
    return reinterpret_cast<INT_PTR>(result) > 32;
}
