#pragma once
#include <memory>
#include <optional>

class WindowShell;
struct Platform;

// The program as the window shell sees it: a frame tick, the close question and the pointer
// leaving. Owns the shell, which it creates first of everything.
class Application {
public:
    explicit Application(Platform& platform);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool mayClose();
    virtual void tick();
    virtual void beforeRun();
    virtual void mouseLeft();
    // The window went to the task bar (true) or came back from it (false).
    virtual void windowMinimised(bool minimised);
    // Another window took the keyboard focus.
    virtual void focusLost();

    // Runs the message loop until the window closes or a quit is requested; returns the
    // process's exit status.
    int run();
    // For a host that runs the loop itself, one pass per display frame (a browser page): the
    // exit status when the program cannot run, none when frames may follow.
    std::optional<int> startFrames();
    // One pass of the loop: the waiting events, then a frame. False once the loop has ended.
    bool frame();
    // Ends the loop after the current event or frame: nothing more is drawn.
    void requestQuit();
    // The program cannot run: run returns the status at once.
    void refuseStart(int status);
    bool startRefused() const { return refusedStatus_.has_value(); }
    bool quitRequested() const { return quitRequested_; }

    WindowShell& shell() { return *shell_; }

private:
    std::unique_ptr<WindowShell> shell_;
    bool quitRequested_ = false;
    std::optional<int> refusedStatus_;
};
