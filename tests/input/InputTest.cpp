/*
 * Feeds raw key and mouse events to the InputDispatcher singleton and compares what the listeners
 * hear, in order, with a list of text lines; KeyNames is checked directly against a table.
 * Constructing a listener is enough to make it hear events, so each test creates its own before
 * sending any. The fixture destroys the dispatcher after each test, so that no test depends on
 * keys or listeners an earlier one left.
 */
#include "input/InputDispatcher.h"
#include "input/KeyListener.h"
#include "input/KeyNames.h"
#include "input/MouseListener.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records every call as one line of text.
class Recorder : public KeyListener, public MouseListener {
public:
    void keyPressed(const std::string& key) override { events.push_back("down " + key); }
    void keyReleased(const std::string& key) override { events.push_back("up " + key); }
    void charTyped(char c) override { events.push_back(std::string("char ") + c); }
    void mouseMoved(Point p) override { events.push_back("move " + at(p)); }
    void mousePressed(Point p, const std::string& b) override {
        events.push_back("press " + b + " " + at(p));
    }
    void mouseReleased(Point p, const std::string& b) override {
        events.push_back("release " + b + " " + at(p));
    }
    static std::string at(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::vector<std::string> events;
};

// The key code of Shift itself. The shift argument of keyEvent carries the modifier state
// separately, so a press of Shift has to give both.
constexpr int shiftKey = 16;

class InputTest : public ::testing::Test {
protected:
    // Runs after the test body, so the listeners, which are locals of the body, are already gone
    // when the dispatcher is destroyed.
    void TearDown() override { InputDispatcher::destroy(); }
    // Press and release share the same modifiers here; tests that change them in between call
    // keyEvent directly.
    void press(int code, bool shift = false, bool caps = false) {
        InputDispatcher::instance().keyEvent(code, true, shift, caps);
        InputDispatcher::instance().keyEvent(code, false, shift, caps);
    }
};

} // namespace

TEST_F(InputTest, TypedCharactersArriveOnReleaseBeforeTheKeyRelease) {
    Recorder recorder;
    press('A');
    InputDispatcher::instance().keyEvent(shiftKey, true, true, false);
    press('1', true);
    // Shift and Caps Lock cancel each other for letters, hence "char q" although Shift is held.
    press('Q', true, true);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down A", "char a", "up A", "down Shift", "down 1",
                                                         "char !", "up 1", "down Q", "char q", "up Q"}));
}

// The character is the one the key would type when it went down: letting go of Shift first,
// or holding it down only after the press, changes nothing.
TEST_F(InputTest, TheCharacterFollowsTheModifiersAtThePress) {
    Recorder recorder;
    InputDispatcher& input = InputDispatcher::instance();
    input.keyEvent(shiftKey, true, true, false);
    input.keyEvent('A', true, true, false);
    input.keyEvent(shiftKey, false, false, false);
    input.keyEvent('A', false, false, false);
    input.keyEvent('2', true, false, false);
    input.keyEvent('2', false, true, false);
    input.keyEvent(189, true, true, false);
    // The repeat is reported as another "down Subtract" but does not replace the character of the
    // first press: '_' stays, where a fresh lookup without Shift would give '-'.
    input.keyEvent(189, true, false, false); // a repeat after Shift was let go
    input.keyEvent(189, false, false, false);
    // With no press to take the character from, the modifiers of the release decide: Caps Lock
    // alone gives 'C'.
    input.keyEvent('C', false, false, true); // released without a press seen
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"down Shift", "down A", "up Shift", "char A", "up A", "down 2",
                                        "char 2", "up 2", "down Subtract", "down Subtract", "char _",
                                        "up Subtract", "char C", "up C"}));
}

TEST_F(InputTest, AutoRepeatPressesButOneCharacter) {
    Recorder recorder;
    for (int i = 0; i < 3; ++i) {
        InputDispatcher::instance().keyEvent('B', true, false, true);
    }
    InputDispatcher::instance().keyEvent('B', false, false, true);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down B", "down B", "down B", "char B", "up B"}));
}

TEST(KeyNames, TableOfNamesAndCharacters) {
    struct Case {
        int code;
        const char* name;
        char plain;
        char shifted;
    };
    // A 0 means that the key types nothing, even if it has a name, as with Space. Codes may share
    // a name and still type differently: 109 and 189 are both Subtract, but only 189 gives '-' or
    // '_'.
    const Case cases[] = {
        {8, "BackSpace", 0, 0},      {9, "Tab", 0, 0},       {13, "Return", 0, 0},
        {27, "Escape", 0, 0},        {32, "Space", 0, 0},    {37, "LeftArrow", 0, 0},
        {40, "DownArrow", 0, 0},     {48, "0", '0', ')'},    {57, "9", '9', '('},
        {50, "2", '2', '@'},         {90, "Z", 'z', 'Z'},    {106, "Multiply", 0, 0},
        {107, "Add", 0, 0},          {187, "Add", 0, 0},     {109, "Subtract", 0, 0},
        {189, "Subtract", '-', '_'}, {188, "Less", 0, 0},    {190, "Greater", '.', '.'},
        {111, "Divide", 0, 0},       {112, "F1", 0, 0},      {120, "F9", 0, 0},
        {121, "Unknown", 0, 0},      {122, "Unknown", 0, 0}, {123, "Unknown", 0, 0},
        {91, "Unknown", 0, 0},       {92, "Unknown", 0, 0},  {0, "Unknown", 0, 0},
        {255, "Unknown", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyNames::name(c.code), c.name) << c.code;
        EXPECT_EQ(KeyNames::typed(c.code, false, false), c.plain) << c.code;
        EXPECT_EQ(KeyNames::typed(c.code, true, false), c.shifted) << c.code;
    }
    EXPECT_EQ(KeyNames::typed('Q', false, true), 'Q');
    EXPECT_EQ(KeyNames::typed('Q', true, true), 'q');
}

TEST_F(InputTest, MousePositionsInsideTheClientAreaOnlyWithInclusiveEdges) {
    Recorder recorder;
    InputDispatcher& input = InputDispatcher::instance();
    input.mouseEvent(MouseEventKind::LeftDown, {0, 0}, 640, 480);
    input.mouseEvent(MouseEventKind::Move, {-1, 10}, 640, 480);
    // The far corner counts as inside: x may be 0 to 640 and y 0 to 480, so 641 and -1 are
    // dropped.
    input.mouseEvent(MouseEventKind::Move, {640, 480}, 640, 480);
    input.mouseEvent(MouseEventKind::Move, {641, 10}, 640, 480);
    input.mouseEvent(MouseEventKind::RightUp, {5, 6}, 640, 480);
    input.mouseEvent(MouseEventKind::MiddleDown, {7, 8}, 640, 480);
    // The kind Other reaches no listener, although the same position was just delivered for
    // MiddleDown.
    input.mouseEvent(MouseEventKind::Other, {7, 8}, 640, 480);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"press Left 0,0", "move 640,480",
                                                         "release Right 5,6", "press Middle 7,8"}));
}

TEST_F(InputTest, ListenersHearInRegistrationOrderAndMayLeaveDuringDispatch) {
    std::vector<std::string> order;
    // Removes itself from inside its own callback, while the dispatcher is still going through its
    // listeners. That "second" is called after "first" has left shows that a removal skips nobody.
    class Leaver : public KeyListener {
    public:
        Leaver(std::vector<std::string>& order, const char* name) : order_(order), name_(name) {}
        void keyPressed(const std::string&) override {
            order_.push_back(name_);
            InputDispatcher::instance().removeKeyListener(this);
        }

    private:
        // Both listeners write to the same list, so it shows the order between them and not just
        // the calls to each.
        std::vector<std::string>& order_;
        const char* name_;
    };
    Leaver first(order, "first");
    Leaver second(order, "second");
    InputDispatcher::instance().keyEvent('A', true, false, false);
    // Both have left by now, so this event must add nothing to the two entries.
    InputDispatcher::instance().keyEvent('A', true, false, false);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}
