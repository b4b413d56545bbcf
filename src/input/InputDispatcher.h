#pragma once
#include "base/GamepadButton.h"
#include "base/KeyModifiers.h"
#include "base/MouseEventKind.h"
#include "base/Point.h"
#include <list>
#include <string_view>

class KeyListener;
class MouseListener;

// Translates what the platform reports (virtual-key transitions, the system's typed text, mouse
// events in client pixels) into key names, typed characters and mouse calls, and delivers each to
// every registered listener in registration order. A listener may unregister itself from inside
// its callback.
class InputDispatcher {
public:
    // The dispatcher of the running set of services; throws std::logic_error when there is none.
    static InputDispatcher& instance();
    // The dispatcher if one is current; listeners destroyed after shutdown find none.
    static InputDispatcher* existing();

    void addMouseListener(MouseListener* listener);
    void removeMouseListener(MouseListener* listener);
    void addKeyListener(KeyListener* listener);
    void removeKeyListener(KeyListener* listener);

    // One key transition with the modifiers held at the moment it happened. Keys type no
    // characters: those come from the system's text. While Ctrl is held a key is a shortcut of
    // the system (the browser's, the desktop's), never a key of the game: only the Control key's
    // own transitions are delivered then, and the game's two shortcuts, Z and Y, named "Ctrl+Z"
    // and "Ctrl+Y" (undo and redo), so that no plain key's action hears them.
    void keyEvent(int code, bool down, KeyModifiers modifiers);
    // A game controller's button went down (again for a held direction's repeat) or up: delivered
    // as the key it stands for (GamepadKeys), whatever the keyboard's modifiers.
    void gamepadButton(GamepadButton button, bool down);
    // Text the system typed, in UTF-8: each character Latin-1 holds is delivered as its byte, a
    // space excepted (the Space key types it, and must not twice). Nothing is typed while the
    // last key came with Ctrl but without Alt (Ctrl with Alt is Windows' AltGr).
    void textEvent(std::string_view utf8);
    // One mouse event at a position relative to the client area's top-left corner. Points
    // outside the client area are not delivered; the right and bottom edges are inclusive.
    void mouseEvent(MouseEventKind kind, Point client, int clientWidth, int clientHeight, int wheel = 0);
    // Whether Shift is held, as the last key transition told.
    bool shiftHeld() const { return held_.shift; }

private:
    template <typename Listener, typename Call> void each(std::list<Listener*>& listeners, Call call);
    void mouseButton(MouseEventKind kind, Point point);

    std::list<MouseListener*> mouseListeners_;
    std::list<KeyListener*> keyListeners_;
    // The modifiers of the last key transition.
    KeyModifiers held_;
};
