/*
 * Sets and reads an X server's screen saver over one connection, opened by the constructor and
 * held until destruction. The setter and the reader both dereference that connection, so
 * connected() must be true before either is called. A reading is a plain snapshot that can be
 * described without a connection.
 */
#include "sdl/XServerScreenSaver.h"
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

struct XServerScreenSaver::Connection {
    Display* display = nullptr;
    ~Connection() {
        if (display) {
            XCloseDisplay(display);
        }
    }
};

XServerScreenSaver::XServerScreenSaver(const std::string& display) {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display.c_str());
    int event = 0;
    int error = 0;
    // Without the extension the local owner goes out of scope here, which closes the display and
    // leaves connection_ null.
    if (connection->display && XScreenSaverQueryExtension(connection->display, &event, &error)) {
        connection_ = std::move(connection);
    }
}

// Defaulted here because unique_ptr needs the complete Connection to delete it.
XServerScreenSaver::~XServerScreenSaver() = default;

void XServerScreenSaver::blankAfter(int seconds) {
    XSetScreenSaver(connection_->display, seconds, seconds, DontPreferBlanking, AllowExposures);
    // Xlib buffers requests; this waits until the server has processed the new timeout.
    XSync(connection_->display, False);
}

XServerScreenSaver::Reading XServerScreenSaver::read() const {
    Reading reading;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    // If the query fails, the reading keeps its defaults, disabled and 0 ms.
    if (info && XScreenSaverQueryInfo(connection_->display, DefaultRootWindow(connection_->display), info)) {
        reading.state = info->state == ScreenSaverOn    ? State::on
                        : info->state == ScreenSaverOff ? State::off
                                                        : State::disabled;
        reading.idleMilliseconds = info->idle;
    }
    XFree(info);
    return reading;
}

std::string XServerScreenSaver::describe(const Reading& reading) {
    const char* state = reading.state == State::on ? "on" : reading.state == State::off ? "off" : "disabled";
    return std::string("the X server's screen saver is ") + state + " after " +
           std::to_string(reading.idleMilliseconds) + " ms without input";
}
