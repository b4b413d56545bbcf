#include "platform/headless/HeadlessWindowSystem.h"

bool HeadlessWindowSystem::open(const std::string& caption) {
    open_ = canOpen_;
    if (open_) {
        caption_ = caption;
    }
    return open_;
}

bool HeadlessWindowSystem::pollEvent(WindowEvent& event) {
    while (!events_.empty()) {
        event = events_.front();
        events_.pop_front();
        if (event.kind != WindowEvent::Kind::Text || textInput_) {
            return true;
        }
    }
    return false;
}

void HeadlessWindowSystem::showSystemCursor(bool shown) {
    cursorShown_ = shown;
}
