#pragma once
#include <memory>
#include <string>

// The X server's own screen saver, read through its screen saver extension on a connection of
// the test's own (Xlib stays in the .cpp: its Display would clash with the game's).
class XServerScreenSaver {
public:
    enum class State { off, on, disabled };
    struct Reading {
        State state = State::disabled;
        unsigned long idleMilliseconds = 0;
    };

    // Connects to the display; connected() says whether that worked and the server has the
    // extension.
    explicit XServerScreenSaver(const std::string& display);
    ~XServerScreenSaver();
    XServerScreenSaver(const XServerScreenSaver&) = delete;
    XServerScreenSaver& operator=(const XServerScreenSaver&) = delete;

    bool connected() const { return connection_ != nullptr; }
    // The server blanks after this many seconds without input (as `xset s SECONDS`).
    void blankAfter(int seconds);
    Reading read() const;

    static std::string describe(const Reading& reading);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};
