/*
 * Hands out queued events oldest first, and opens only when built to do so.
 */
#include "platform/headless/HeadlessWindowSystem.h"

bool HeadlessWindowSystem::open(const std::string& caption) {
    open_ = canOpen_;
    if (open_) {
        // A refused open leaves the earlier caption in place.
        caption_ = caption;
    }
    return open_;
}

bool HeadlessWindowSystem::pollEvent(WindowEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessWindowSystem::showSystemCursor(bool shown) {
    cursorShown_ = shown;
}
