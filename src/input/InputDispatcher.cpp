/*
 * Passes keyboard, controller, text and mouse input on to the registered listeners, all through
 * the helper each. Key names come from KeyNames or GamepadKeys, and typed characters from Latin1.
 * keyEvent also stores the modifiers in held_, which textEvent and shiftHeld read later, so a key
 * transition has to be reported before the text it produces.
 */
#include "input/InputDispatcher.h"
#include "base/ServiceSlot.h"
#include "input/GamepadKeys.h"
#include "input/KeyListener.h"
#include "input/KeyNames.h"
#include "input/Latin1.h"
#include "input/MouseListener.h"
#include <algorithm>

namespace {
template <typename Listener> void removeFirst(std::list<Listener*>& listeners, Listener* listener) {
    // A listener added twice is called twice and needs two removals; removing an unknown one does
    // nothing.
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}
} // namespace

InputDispatcher& InputDispatcher::instance() {
    return ServiceSlot<InputDispatcher>::required("no input dispatcher is current");
}

InputDispatcher* InputDispatcher::existing() {
    return ServiceSlot<InputDispatcher>::current();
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
        // Advance before the call: a listener that removes itself erases its own list node, and an
        // iterator still on that node would be invalid.
        ++entry;
        call(*listener);
    }
}

void InputDispatcher::keyEvent(int code, bool down, KeyModifiers modifiers) {
    constexpr int shiftCode = 16;
    constexpr int controlCode = 17;
    // Stored before the early return below, so that textEvent knows about Ctrl even when the key
    // itself is not delivered.
    held_ = modifiers;
    // For Shift's own transition, down decides the state, whatever modifiers says.
    if (code == shiftCode) {
        held_.shift = down;
    }
    std::string name = KeyNames::name(code);
    if (modifiers.control && code != controlCode) {
        // Ctrl+C stops here, Ctrl+Z goes on under its combined name, and Ctrl+Alt+Z stops because
        // of Alt.
        if (modifiers.alt || (name != "Z" && name != "Y")) {
            return;
        }
        name = "Ctrl+" + name;
    }
    each(keyListeners_, [&](KeyListener& l) { down ? l.keyPressed(name) : l.keyReleased(name); });
}

void InputDispatcher::gamepadButton(GamepadButton button, bool down) {
    // Leaves held_ alone, so controller buttons affect neither shiftHeld nor textEvent.
    const std::string name = GamepadKeys::name(button);
    each(keyListeners_, [&](KeyListener& l) { down ? l.keyPressed(name) : l.keyReleased(name); });
}

void InputDispatcher::textEvent(std::string_view utf8) {
    if (held_.control && !held_.alt) {
        return;
    }
    constexpr char noBreakSpace = '\xa0';
    for (const char character : Latin1::fromUtf8(utf8)) {
        // Latin1 counts the no-break space, 0xa0, as printable, so it has to be dropped here along
        // with the plain space.
        if (character != ' ' && character != noBreakSpace) {
            each(keyListeners_, [&](KeyListener& l) { l.charTyped(character); });
        }
    }
}

void InputDispatcher::mouseEvent(MouseEventKind kind, Point client, int clientWidth, int clientHeight,
                                 int wheel) {
    // Applies to every kind, button releases and wheel turns included. With a width of 800, x =
    // 800 is delivered and 801 is not.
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
    case MouseEventKind::Other:
        break;
    default:
        mouseButton(kind, client);
        break;
    }
}

void InputDispatcher::mouseButton(MouseEventKind kind, Point point) {
    // Kinds not listed here count as releases, and those neither left nor right as the middle
    // button, so a new kind needs its own case in mouseEvent.
    const bool down = kind == MouseEventKind::LeftDown || kind == MouseEventKind::RightDown ||
                      kind == MouseEventKind::MiddleDown;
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
