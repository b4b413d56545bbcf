#pragma once
#include <string>

class Application;
struct Platform;

// Binds the game to the desktop: one running copy, the captioned 640 x 480 window, and the loop
// that hands window events to the input dispatcher and ticks the application whenever no event
// waits.
class WindowShell {
public:
    enum class StartFailure { None, AlreadyRunning, NoWindow };

    static constexpr const char* caption = "\"Gridbloom\" v1.01 - Press Alt+Enter to switch to fullscreen.";
    static constexpr const char* instanceName = "Win32Application MUTEX_325162093487234";

    WindowShell(Application& application, Platform& platform);

    StartFailure startFailure() const { return failure_; }
    // 0 for a second copy, which ends quietly; 1 when there is no window to play in.
    int exitStatus() const;

    // Gives the window the game's icon from its data (magenta is transparent); a picture that
    // does not load leaves the system's.
    void showIcon(const std::string& pictureName);
    // Until the window closes or the application asks to quit.
    void messageLoop();
    // One pass of the loop: every waiting event, then a tick; false once the loop must end.
    bool frame();
    // Handles every waiting event; false once the loop must end.
    bool handleEvents();

private:
    void handle(const struct WindowEvent& event);
    void findPointer();
    void pointerMoved(int x, int y);

    Application& application_;
    Platform& platform_;
    StartFailure failure_ = StartFailure::None;
    bool closed_ = false;
    bool systemCursorShown_ = true;
};
