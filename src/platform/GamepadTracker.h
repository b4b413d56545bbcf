#pragma once
#include "base/GamepadButton.h"
#include "platform/WindowEvent.h"
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// What the game hears of its game controllers, from what the system reports of them: the
// buttons as they go down and up, the left stick as the d-pad (a direction goes down when the
// stick leans out of its dead zone towards it, and up when it comes back, so a stick held over
// is one press), and a held direction repeating as a held arrow key does. Controllers are told
// apart by their numbers; each one's buttons are its own. Times are in milliseconds of any
// steady clock.
class GamepadTracker {
public:
    // How far the stick must lean (of 32767) to press its direction, and how far back it must come
    // to let go: the gap keeps a stick resting near the edge from chattering.
    static constexpr int pressAt = 16000;
    static constexpr int releaseAt = 10000;
    // A held direction goes down again after the delay, then at every interval.
    static constexpr std::uint64_t repeatDelay = 400;
    static constexpr std::uint64_t repeatInterval = 120;

    enum class StickAxis { Horizontal, Vertical };

    // A button changed (on the d-pad, a direction): its event, or none when the direction was
    // already held by the stick or is still held by it.
    std::vector<WindowEvent> button(int gamepad, GamepadButton button, bool down, std::uint64_t now);
    // The left stick moved along one axis (-32768 left or up ... 32767 right or down): the
    // directions that went down or up.
    std::vector<WindowEvent> stick(int gamepad, StickAxis axis, int value, std::uint64_t now);
    // The controller was pulled out: what it held goes up.
    std::vector<WindowEvent> removed(int gamepad);
    // The repeats of held directions due by now, one per direction however late.
    std::vector<WindowEvent> repeats(std::uint64_t now);

private:
    struct Held {
        bool byButton = false;
        bool byStick = false;
        std::uint64_t nextRepeat = 0;
    };
    using Key = std::pair<int, GamepadButton>;

    void hold(const Key& key, bool byStick, bool down, std::uint64_t now, std::vector<WindowEvent>& events);
    static WindowEvent event(const Key& key, bool down);

    std::map<Key, Held> held_;
    // The stick's directions pressed now, by controller and direction.
    std::map<Key, bool> leaning_;
};
