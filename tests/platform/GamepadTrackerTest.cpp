#include "platform/GamepadTracker.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Axis = GamepadTracker::StickAxis;

// "<controller> <button> down|up" for each event, in order.
std::vector<std::string> described(const std::vector<WindowEvent>& events) {
    static const char* const names[] = {"Up", "Down", "Left", "Right", "A", "B", "X", "Y", "Start", "Back"};
    std::vector<std::string> lines;
    for (const WindowEvent& event : events) {
        EXPECT_EQ(event.kind, WindowEvent::Kind::Gamepad);
        lines.push_back(std::to_string(event.gamepad) + " " + names[static_cast<int>(event.button)] +
                        (event.down ? " down" : " up"));
    }
    return lines;
}

} // namespace

// A stick press is edge-triggered: once when the stick leans past the press point, once back when
// it returns inside the release point; between the two nothing, however it wobbles. Leaning over
// to the other side lets go first.
TEST(GamepadTrackerTest, TheStickPressesADirectionOnceAsItLeansOutOfTheDeadZone) {
    const struct {
        Axis axis;
        int value;
        std::vector<std::string> events;
    } moves[] = {
        {Axis::Horizontal, 5000, {}},
        {Axis::Horizontal, 15999, {}},
        {Axis::Horizontal, 16000, {"0 Right down"}},
        {Axis::Horizontal, 32767, {}},
        {Axis::Horizontal, 12000, {}},
        {Axis::Horizontal, 16500, {}},
        {Axis::Horizontal, 9999, {"0 Right up"}},
        {Axis::Horizontal, -20000, {"0 Left down"}},
        {Axis::Horizontal, 20000, {"0 Left up", "0 Right down"}},
        {Axis::Horizontal, 0, {"0 Right up"}},
        {Axis::Vertical, -32768, {"0 Up down"}},
        {Axis::Vertical, 32767, {"0 Up up", "0 Down down"}},
        {Axis::Vertical, -100, {"0 Down up"}},
    };
    GamepadTracker tracker;
    for (const auto& move : moves) {
        EXPECT_EQ(described(tracker.stick(0, move.axis, move.value, 0)), move.events) << move.value;
    }
}

// The d-pad and the stick pointing the same way are one held direction: it goes down with the
// first and up with the last. Other buttons pass as they come.
TEST(GamepadTrackerTest, TheDpadAndTheStickTogetherHoldOneDirection) {
    GamepadTracker tracker;
    EXPECT_EQ(described(tracker.button(0, GamepadButton::Left, true, 0)),
              std::vector<std::string>{"0 Left down"});
    EXPECT_TRUE(tracker.stick(0, Axis::Horizontal, -30000, 0).empty());
    EXPECT_TRUE(tracker.button(0, GamepadButton::Left, false, 0).empty());
    EXPECT_EQ(described(tracker.stick(0, Axis::Horizontal, 0, 0)), std::vector<std::string>{"0 Left up"});
    EXPECT_EQ(described(tracker.button(0, GamepadButton::A, true, 0)), std::vector<std::string>{"0 A down"});
    EXPECT_EQ(described(tracker.button(0, GamepadButton::A, false, 0)), std::vector<std::string>{"0 A up"});
}

// A held direction repeats after the delay and then at the interval, once per call however late
// the call; a held button that is no direction never repeats; a released one stops.
TEST(GamepadTrackerTest, AHeldDirectionRepeatsAsAHeldKeyDoes) {
    GamepadTracker tracker;
    constexpr std::uint64_t start = 1000;
    tracker.button(0, GamepadButton::Down, true, start);
    tracker.button(0, GamepadButton::A, true, start);
    EXPECT_TRUE(tracker.repeats(start + GamepadTracker::repeatDelay - 1).empty());
    EXPECT_EQ(described(tracker.repeats(start + GamepadTracker::repeatDelay)),
              std::vector<std::string>{"0 Down down"});
    const std::uint64_t next = start + GamepadTracker::repeatDelay + GamepadTracker::repeatInterval;
    EXPECT_TRUE(tracker.repeats(next - 1).empty());
    EXPECT_EQ(described(tracker.repeats(next + 10 * GamepadTracker::repeatInterval)),
              std::vector<std::string>{"0 Down down"});
    EXPECT_TRUE(tracker.repeats(next + 10 * GamepadTracker::repeatInterval + 1).empty());
    tracker.button(0, GamepadButton::Down, false, next);
    EXPECT_TRUE(tracker.repeats(next + 100 * GamepadTracker::repeatInterval).empty());
}

// Two controllers hold their buttons apart; pulling one out lets go of all it held, and the other
// holds on.
TEST(GamepadTrackerTest, ControllersHoldTheirOwnButtonsAndLetGoWhenPulledOut) {
    GamepadTracker tracker;
    tracker.button(3, GamepadButton::X, true, 0);
    tracker.stick(3, Axis::Vertical, 30000, 0);
    EXPECT_EQ(described(tracker.stick(5, Axis::Vertical, 30000, 0)), std::vector<std::string>{"5 Down down"});
    EXPECT_EQ(described(tracker.removed(3)), (std::vector<std::string>{"3 Down up", "3 X up"}));
    EXPECT_TRUE(tracker.removed(3).empty());
    EXPECT_EQ(described(tracker.repeats(GamepadTracker::repeatDelay)),
              std::vector<std::string>{"5 Down down"});
    EXPECT_EQ(described(tracker.stick(5, Axis::Vertical, 0, 0)), std::vector<std::string>{"5 Down up"});
}
