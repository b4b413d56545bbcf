#pragma once
#include "base/Point.h"
#include "platform/WindowEvent.h"
#include <cstdint>
#include <deque>
#include <map>

// Reads the fingers on a touch screen as the mouse and keys the game knows: a tap is a left
// click, a press held still for holdMilliseconds is the right button (pressed the moment it
// counts, so the tile turns under the finger then, and released with the finger), and a tap of
// two fingers together locks the tile under the first (the lock key there). A finger that moves
// farther than slopPixels before its press counts does nothing. Positions are picture pixels,
// times the milliseconds of any one steady clock.
class TouchGestures {
public:
    static constexpr std::int64_t holdMilliseconds = 400;
    static constexpr std::int32_t slopPixels = 10;

    void fingerDown(std::int64_t finger, Point at, std::int64_t now);
    void fingerMoved(std::int64_t finger, Point at, std::int64_t now);
    void fingerUp(std::int64_t finger, std::int64_t now);
    // Lets time pass with no finger event: a press held long enough counts now.
    void advance(std::int64_t now);
    // Forgets the fingers down (the window lost them, and may never tell of their lift): a right
    // button held is released, and the next touch starts afresh.
    void letGo();
    // Takes the next event the gestures made; false when none waits.
    bool next(WindowEvent& event);

private:
    enum class Gesture { none, press, held, twoFingers, cancelled };

    void emitMouse(MouseEventKind kind, Point at);
    void emitKey(int code, bool down);
    static bool movedTooFar(Point start, Point at);

    Gesture gesture_ = Gesture::none;
    // The fingers down now, each with where it touched first.
    std::map<std::int64_t, Point> fingers_;
    std::int64_t firstFinger_ = 0;
    Point firstPoint_;
    std::int64_t pressedAt_ = 0;
    std::deque<WindowEvent> events_;
};
