/*
 * Turns raw key and mouse reports into calls on the registered listeners, through one shared
 * dispatcher created on first use. Key events keep state for each key between its press and its
 * release; mouse events are filtered by position and then sorted by kind. Both deliver through the
 * same loop over a listener list. The lists hold plain pointers without owning them, so a listener
 * must be removed before it is destroyed.
 */
#include "input/InputDispatcher.h"
#include "input/KeyListener.h"
#include "input/KeyNames.h"
#include "input/MouseListener.h"
#include <algorithm>

namespace {
std::unique_ptr<InputDispatcher>& slot() {
    static std::unique_ptr<InputDispatcher> dispatcher;
    return dispatcher;
}

// Takes out one registration at most: a listener added twice stays in once, and an unknown one
// changes nothing.
template <typename Listener> void removeFirst(std::list<Listener*>& listeners, Listener* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}
} // namespace

// After destroy, the next call makes a new dispatcher without listeners, so a reference must not
// be kept across destroy.
InputDispatcher& InputDispatcher::instance() {
    if (!slot()) {
        slot() = std::make_unique<InputDispatcher>();
    }
    return *slot();
}

InputDispatcher* InputDispatcher::existing() {
    return slot().get();
}
void InputDispatcher::destroy() {
    slot().reset();
}

void InputDispatcher::addMouseListener(MouseListener* listener) {
    mouseListeners_.push_back(listener);
}
void InputDispatcher::removeMouseListener(MouseListener* listener) {
    removeFirst(mouseListeners_, listener);
}
void InputDispatcher::addKeyListener(KeyListener* listener) {
    keyListeners_.push_back(listener);
}
void InputDispatcher::removeKeyListener(KeyListener* listener) {
    removeFirst(keyListeners_, listener);
}

template <typename Listener, typename Call>
void InputDispatcher::each(std::list<Listener*>& listeners, Call call) {
    for (auto entry = listeners.begin(); entry != listeners.end();) {
        Listener* listener = *entry;
        // The iterator moves on before the call because a listener that unregisters itself erases
        // its own node. Erasing from a std::list leaves iterators to other nodes valid.
        ++entry;
        call(*listener);
    }
}

void InputDispatcher::keyEvent(int code, bool down, bool shift, bool capsLock) {
    const std::string name = KeyNames::name(code);
    constexpr int shiftCode = 16;
    // For the Shift key itself, the transition decides and the reported modifier state is ignored.
    shiftHeld_ = code == shiftCode ? down : shift;
    const bool known = code >= 0 && code < static_cast<int>(down_.size());
    // Index 0 is only a placeholder for codes outside the arrays; known is tested before either
    // array is touched.
    const auto slot = static_cast<std::size_t>(known ? code : 0);
    // An auto-repeat finds the key already down, so the character from the first press is kept:
    // Shift+1 stores '!' even if Shift is let go while 1 repeats.
    if (down && known && !down_[slot]) {
        down_[slot] = true;
        typedAtPress_[slot] = KeyNames::typed(code, shift, capsLock);
    }
    if (!down) {
        // A release without its press (the key went down before the game had the focus) types
        // with the state of the moment.
        const char character =
            known && down_[slot] ? typedAtPress_[slot] : KeyNames::typed(code, shift, capsLock);
        if (known) {
            down_[slot] = false;
        }
        if (character != 0) {
            each(keyListeners_, [&](KeyListener& l) { l.charTyped(character); });
        }
    }
    // On a release, listeners get charTyped before keyReleased.
    each(keyListeners_, [&](KeyListener& l) { down ? l.keyPressed(name) : l.keyReleased(name); });
}

void InputDispatcher::mouseEvent(MouseEventKind kind, Point client, int clientWidth, int clientHeight,
                                 int wheel) {
    // Button releases outside the area are dropped too, so a listener may see a press without its
    // release.
    if (client.x < 0 || client.y < 0 || client.x > clientWidth || client.y > clientHeight) {
        return;
    }
    switch (kind) {
    case MouseEventKind::Move:
        each(mouseListeners_, [&](MouseListener& l) { l.mouseMoved(client); });
        break;
    case MouseEventKind::Wheel:
        each(mouseListeners_, [&](MouseListener& l) { l.mouseWheel(wheel); });
        break;
    // Needs its own case: under default, mouseButton would report it as a release of the middle
    // button.
    case MouseEventKind::Other:
        break;
    default:
        mouseButton(kind, client);
        break;
    }
}

void InputDispatcher::mouseButton(MouseEventKind kind, Point point) {
    const bool down = kind == MouseEventKind::LeftDown || kind == MouseEventKind::RightDown ||
                      kind == MouseEventKind::MiddleDown;
    // Middle is what remains when neither pair below matches, so only button kinds may be passed
    // in.
    const char* button = "Middle";
    if (kind == MouseEventKind::LeftDown || kind == MouseEventKind::LeftUp) {
        button = "Left";
    } else if (kind == MouseEventKind::RightDown || kind == MouseEventKind::RightUp) {
        button = "Right";
    }
    const std::string name = button;
    each(mouseListeners_,
         [&](MouseListener& l) { down ? l.mousePressed(point, name) : l.mouseReleased(point, name); });
}
