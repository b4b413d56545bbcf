/*
 * Turns finger events into mouse and key events through one state, gesture_, which lasts from the
 * first touch until the last finger lifts. Each finger call first lets advance() settle a hold
 * that has run out, then applies its own change. The resulting events wait in a queue, in order,
 * until next() takes them.
 */
#include "platform/TouchGestures.h"
#include <cstdlib>

namespace {
// The lock key's code (the virtual-key numbering of key events).
constexpr int lockKeyCode = 'L';
} // namespace

void TouchGestures::fingerDown(std::int64_t finger, Point at, std::int64_t now) {
    advance(now);
    fingers_[finger] = at;
    switch (gesture_) {
    case Gesture::none:
        gesture_ = Gesture::press;
        firstFinger_ = finger;
        firstPoint_ = at;
        pressedAt_ = now;
        // The game's pointer goes where the finger is, for the player to see what it aims at.
        emitMouse(MouseEventKind::Move, at);
        break;
    case Gesture::press:
        // pressedAt_ keeps the first finger's time, so both fingers must be up within 400 ms of
        // the first touch.
        gesture_ = Gesture::twoFingers;
        break;
    case Gesture::twoFingers:
        gesture_ = Gesture::cancelled;
        break;
    case Gesture::held:
    case Gesture::cancelled:
        break;
    }
}

void TouchGestures::fingerMoved(std::int64_t finger, Point at, std::int64_t now) {
    advance(now);
    const auto down = fingers_.find(finger);
    // The stored point stays where the finger landed, so slow drift adds up: 10 pixels along an
    // axis still pass, 11 cancel the gesture.
    if (down == fingers_.end() || !movedTooFar(down->second, at)) {
        return;
    }
    if (gesture_ == Gesture::press || gesture_ == Gesture::twoFingers) {
        gesture_ = Gesture::cancelled;
    }
}

void TouchGestures::fingerUp(std::int64_t finger, std::int64_t now) {
    advance(now);
    if (fingers_.erase(finger) == 0) {
        return;
    }
    if (gesture_ == Gesture::press) {
        emitMouse(MouseEventKind::LeftDown, firstPoint_);
        emitMouse(MouseEventKind::LeftUp, firstPoint_);
        gesture_ = Gesture::cancelled;
    } else if (gesture_ == Gesture::held && finger == firstFinger_) {
        emitMouse(MouseEventKind::RightUp, firstPoint_);
        // A second finger may still be down; the cancelled state keeps it from counting until all
        // have lifted.
        gesture_ = Gesture::cancelled;
    } else if (gesture_ == Gesture::twoFingers && fingers_.empty()) {
        // The first of the two lifts leaves the state as it is; the last one sends the key.
        emitKey(lockKeyCode, true);
        emitKey(lockKeyCode, false);
    }
    if (fingers_.empty()) {
        gesture_ = Gesture::none;
    }
}

void TouchGestures::advance(std::int64_t now) {
    if (now - pressedAt_ < holdMilliseconds) {
        return;
    }
    if (gesture_ == Gesture::press) {
        gesture_ = Gesture::held;
        emitMouse(MouseEventKind::RightDown, firstPoint_);
    } else if (gesture_ == Gesture::twoFingers) {
        gesture_ = Gesture::cancelled;
    }
}

void TouchGestures::letGo() {
    if (gesture_ == Gesture::held) {
        emitMouse(MouseEventKind::RightUp, firstPoint_);
    }
    // With the map empty, a late lift of a forgotten finger returns early in fingerUp and sends
    // nothing.
    fingers_.clear();
    gesture_ = Gesture::none;
}

bool TouchGestures::next(WindowEvent& event) {
    if (events_.empty()) {
        return false;
    }
    event = events_.front();
    events_.pop_front();
    return true;
}

void TouchGestures::emitMouse(MouseEventKind kind, Point at) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::Mouse;
    event.mouse = kind;
    event.position = at;
    events_.push_back(event);
}

void TouchGestures::emitKey(int code, bool down) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::Key;
    event.keyCode = code;
    event.down = down;
    events_.push_back(event);
}

bool TouchGestures::movedTooFar(Point start, Point at) {
    return std::abs(at.x - start.x) > slopPixels || std::abs(at.y - start.y) > slopPixels;
}
