/*
 * Feeds scripted finger events with explicit times to the gesture reader and compares the window
 * events it queues, written out as short text lines. A script calls fingerDown(), fingerMoved(),
 * fingerUp(), advance() and letGo() in time order; afterwards taken() drains the queue through
 * next(), so a comparison covers both the events and their order. No real clock is involved, which
 * lets a case sit exactly beside the 400 ms limit between a tap and a hold.
 */
#include "platform/TouchGestures.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr Point where{100, 50};
constexpr Point there{300, 200};
constexpr int lockKey = 'L';

std::string describe(const WindowEvent& event) {
    // Built before the switch for the mouse lines; key lines leave it out, so a key's position is
    // not checked by these tests.
    const std::string at = " " + std::to_string(event.position.x) + "," + std::to_string(event.position.y);
    switch (event.kind) {
    case WindowEvent::Kind::Key:
        return "key " + std::to_string(event.keyCode) + (event.down ? " down" : " up");
    case WindowEvent::Kind::Mouse:
        switch (event.mouse) {
        case MouseEventKind::Move:
            return "move" + at;
        case MouseEventKind::LeftDown:
            return "left down" + at;
        case MouseEventKind::LeftUp:
            return "left up" + at;
        case MouseEventKind::RightDown:
            return "right down" + at;
        case MouseEventKind::RightUp:
            return "right up" + at;
        // No expected list contains this text or the one below, so an event of an unforeseen kind
        // fails the comparison instead of passing unnoticed.
        default:
            return "other mouse";
        }
    default:
        return "other";
    }
}

// Empties the queue, oldest event first, until next() returns false.
std::vector<std::string> taken(TouchGestures& gestures) {
    std::vector<std::string> events;
    WindowEvent event;
    while (gestures.next(event)) {
        events.push_back(describe(event));
    }
    return events;
}

// Spelled as describe() spells key events: 'L' has the code 76, which gives "key 76 down".
const std::string lockDown = "key " + std::to_string(lockKey) + " down";
const std::string lockUp = "key " + std::to_string(lockKey) + " up";

// One script with the complete list of events it must produce; what is printed when the two
// differ.
struct Case {
    const char* what;
    std::function<void(TouchGestures&)> fingers;
    std::vector<std::string> events;
};

} // namespace

// Each case is one gesture from the first finger down to the last finger up, times in
// milliseconds from the first touch.
TEST(TouchGesturesTest, ReadsTapsHoldsTwoFingerTapsAndDragsAsTheGamesMouseAndKeys) {
    const Case cases[] = {
        {"a tap is a left click where the finger touched",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             g.fingerUp(1, 120);
         },
         {"move 100,50", "left down 100,50", "left up 100,50"}},
        {"a tap that wobbles within the slop still clicks where it touched",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             // Six units off on both axes still counts as the same spot, and the click lands on
             // 100,50, not on 106,44.
             g.fingerMoved(1, {where.x + 6, where.y - 6}, 50);
             g.fingerUp(1, 100);
         },
         {"move 100,50", "left down 100,50", "left up 100,50"}},
        {"a press held 0.4 s is the right button, released with the finger",
         [](TouchGestures& g) {
             g.fingerDown(1, there, 0);
             // At 250 ms it is too early for a hold. The right button goes down at the 400 ms
             // call, and the 40 unit move after that neither cancels it nor shifts where it is
             // released.
             g.advance(250);
             g.fingerMoved(1, {there.x + 3, there.y}, 300);
             g.advance(400);
             g.fingerMoved(1, {there.x + 40, there.y}, 600);
             g.fingerUp(1, 900);
         },
         {"move 300,200", "right down 300,200", "right up 300,200"}},
        {"a hold counts even when nothing polled between the touch and the lift",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 1000);
             // 450 ms have passed since the touch without a call to advance(), so the lift itself
             // has to recognise the hold and send both the press and the release.
             g.fingerUp(1, 1450);
         },
         {"move 100,50", "right down 100,50", "right up 100,50"}},
        {"a press lifted just before 0.4 s is still a tap",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             // One millisecond short of the hold limit, for the poll as well as for the lift.
             g.advance(399);
             g.fingerUp(1, 399);
         },
         {"move 100,50", "left down 100,50", "left up 100,50"}},
        {"two fingers tapped together lock the tile under the first",
         [](TouchGestures& g) {
             g.fingerDown(7, where, 0);
             // The second finger joins before the first lifts, and both are up 200 ms after the
             // first touch. Its position, 300,200, appears nowhere in the events: the pointer
             // stays where the first finger put it.
             g.fingerDown(8, there, 40);
             g.fingerUp(7, 150);
             g.advance(160);
             g.fingerUp(8, 200);
         },
         {"move 100,50", lockDown, lockUp}},
        {"two fingers held past 0.4 s do nothing",
         [](TouchGestures& g) {
             g.fingerDown(7, where, 0);
             g.fingerDown(8, there, 40);
             // With two fingers down, passing the limit presses no right button, and the late
             // lifts send no key.
             g.advance(450);
             g.fingerUp(7, 500);
             g.fingerUp(8, 520);
         },
         {"move 100,50"}},
        {"two fingers where one drags do nothing",
         [](TouchGestures& g) {
             g.fingerDown(7, where, 0);
             g.fingerDown(8, there, 40);
             g.fingerMoved(8, {there.x, there.y + 30}, 100);
             g.fingerUp(7, 150);
             g.fingerUp(8, 200);
         },
         {"move 100,50"}},
        {"a drag cancels the press, even when it comes back and stays",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             // Eleven units are past the slop. Coming back does not revive the press: neither the
             // poll at 700 ms nor the lift sends anything, and the drag itself adds no further
             // moves.
             g.fingerMoved(1, {where.x + 11, where.y}, 100);
             g.fingerMoved(1, where, 150);
             g.advance(700);
             g.fingerUp(1, 800);
         },
         {"move 100,50"}},
        {"a third finger turns a two-finger tap into nothing",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             g.fingerDown(2, there, 20);
             g.fingerDown(3, {10, 10}, 30);
             g.fingerUp(1, 100);
             g.fingerUp(2, 110);
             g.fingerUp(3, 120);
         },
         {"move 100,50"}},
        {"fingers the gestures never saw touch are passed over",
         [](TouchGestures& g) {
             g.fingerUp(5, 0);
             g.fingerMoved(5, where, 10);
             g.fingerDown(1, where, 20);
             // The unknown finger must not count as a second one during the press of finger 1, or
             // the tap would be lost.
             g.fingerMoved(5, there, 30);
             g.fingerUp(5, 40);
             g.fingerUp(1, 60);
         },
         {"move 100,50", "left down 100,50", "left up 100,50"}},
        {"fingers let go of mid-hold release the right button, and the next tap clicks",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             g.advance(500);
             // Sends the right button's release at once, before the next touch. Finger 2 then
             // starts a gesture of its own although finger 1 has not been reported up, and the
             // late lift of finger 1 is passed over.
             g.letGo();
             g.fingerDown(2, there, 600);
             g.fingerUp(2, 650);
             g.fingerUp(1, 700);
         },
         {"move 100,50", "right down 100,50", "right up 100,50", "move 300,200", "left down 300,200",
          "left up 300,200"}},
        {"fingers let go of mid-tap click nothing",
         [](TouchGestures& g) {
             g.fingerDown(1, where, 0);
             g.letGo();
             g.fingerUp(1, 100);
         },
         {"move 100,50"}},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so no state carries over from one script to the next.
        TouchGestures gestures;
        c.fingers(gestures);
        EXPECT_EQ(taken(gestures), c.events) << c.what;
    }
}

// One reader goes through a drag, a two-finger tap, a hold and a tap in turn. A flag left over
// from the drag would swallow the lock key, and a start time left over would turn the last 50 ms
// tap into a hold.
TEST(TouchGesturesTest, EachGestureStartsAfreshOnceTheLastFingerIsUp) {
    TouchGestures gestures;
    gestures.fingerDown(1, where, 0);
    gestures.fingerMoved(1, there, 50);
    gestures.fingerUp(1, 100);
    gestures.fingerDown(2, where, 200);
    gestures.fingerDown(3, there, 210);
    gestures.fingerUp(2, 260);
    gestures.fingerUp(3, 270);
    gestures.fingerDown(4, there, 1000);
    gestures.advance(1500);
    gestures.fingerUp(4, 1600);
    gestures.fingerDown(1, where, 2000);
    gestures.fingerUp(1, 2050);
    // By gesture: one event for the drag, then three each for the lock, the hold and the click.
    const std::vector<std::string> expected = {
        "move 100,50",      "move 100,50",        lockDown,           lockUp,
        "move 300,200",     "right down 300,200", "right up 300,200", "move 100,50",
        "left down 100,50", "left up 100,50"};
    EXPECT_EQ(taken(gestures), expected);
}
