#pragma once
#include "base/MouseEventKind.h"
#include "base/Point.h"
#include <array>
#include <list>
#include <memory>

class KeyListener;
class MouseListener;

// Translates what the platform reports (virtual-key transitions, mouse events in client pixels)
// into key names, typed characters and mouse calls, and delivers each to every registered
// listener in registration order. A listener may unregister itself from inside its callback.
class InputDispatcher {
public:
    static InputDispatcher& instance();
    // The dispatcher if one exists; listeners destroyed after shutdown find none.
    static InputDispatcher* existing();
    static void destroy();

    void addMouseListener(MouseListener* listener);
    void removeMouseListener(MouseListener* listener);
    void addKeyListener(KeyListener* listener);
    void removeKeyListener(KeyListener* listener);

    // One key transition with the Shift and Caps Lock state of the moment it happened. A key's
    // character is worked out from the state at its press and typed at its release, so letting go
    // of Shift before the letter still types a capital.
    void keyEvent(int code, bool down, bool shift, bool capsLock);
    // One mouse event at a position relative to the client area's top-left corner. Points
    // outside the client area are not delivered; the right and bottom edges are inclusive.
    void mouseEvent(MouseEventKind kind, Point client, int clientWidth, int clientHeight, int wheel = 0);
    // Whether Shift is held, as the last key transition told.
    bool shiftHeld() const { return shiftHeld_; }

private:
    template <typename Listener, typename Call> void each(std::list<Listener*>& listeners, Call call);
    void mouseButton(MouseEventKind kind, Point point);

    std::list<MouseListener*> mouseListeners_;
    std::list<KeyListener*> keyListeners_;
    // The character each key down now will type when it comes up; 0 for none.
    std::array<char, 256> typedAtPress_{};
    std::array<bool, 256> down_{};
    bool shiftHeld_ = false;
};
