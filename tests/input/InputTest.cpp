#include "base/ServiceSlot.h"
#include "input/InputDispatcher.h"
#include "input/KeyListener.h"
#include "input/KeyNames.h"
#include "input/MouseListener.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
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

constexpr int controlKey = 17;
constexpr int altKey = 18;

// Each test with a fresh dispatcher of its own, the current one while the test runs.
class InputTest : public ::testing::Test {
protected:
    void press(int code, bool shift = false, bool control = false) {
        InputDispatcher::instance().keyEvent(code, true, {.shift = shift, .control = control});
        InputDispatcher::instance().keyEvent(code, false, {.shift = shift, .control = control});
    }

private:
    ServiceSlot<InputDispatcher> dispatcher_{std::make_unique<InputDispatcher>()};
};

} // namespace

// Characters come from the system's text input, whatever the layout made them with (a dead key,
// AltGr, an input method): keys only name themselves.
TEST_F(InputTest, KeysNameThemselvesAndTypedTextArrivesAsItsLatin1Characters) {
    Recorder recorder;
    InputDispatcher& input = InputDispatcher::instance();
    input.keyEvent('J', true, {.shift = true});
    input.textEvent("J");
    input.keyEvent('J', false, {.shift = true});
    press('2', true);
    input.textEvent("\xc3\xbc\xc3\x98"); // "üØ", as one event of an input method
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down J", "char J", "up J", "down 2", "up 2",
                                                         "char \xfc", "char \xd8"}));
}

// A space is typed by the Space key, which the text input repeats as " ": only the key's counts.
// What Latin-1 cannot hold, control characters and broken UTF-8 type nothing.
TEST_F(InputTest, TextTypesOnlyPrintableLatin1AndNoSpace) {
    const struct {
        const char* utf8;
        const char* typed;
    } cases[] = {
        {"a b", "ab"},
        {"\xc2\xa0", ""},                 // the no-break space, AltGr+Space on some layouts
        {"\xe2\x82\xac\xc3\xa9", "\xe9"}, // the euro sign is beyond Latin-1
        {"\xf0\x9f\x98\x80!", "!"},       // so is an emoji
        {"\x01\x7f\xc2\x85\t", ""},       // C0, DEL, a C1 control, Tab
        {"\xc3", ""},                     // cut short
        {"\xc3(\xa9\xc1\xa9", "("},       // a lead byte without its follower, a lone follower,
                                          // an overlong "i"
        {"\xc2\xa1\xc3\xbf", "\xa1\xff"}, // the first and last character above the controls
    };
    for (const auto& c : cases) {
        Recorder recorder;
        InputDispatcher::instance().textEvent(c.utf8);
        std::string typed;
        for (const std::string& event : recorder.events) {
            typed += event.substr(std::string("char ").size());
        }
        EXPECT_EQ(typed, c.typed) << c.utf8;
    }
}

// Ctrl+R, Ctrl+L and the like belong to the browser or the desktop: no plain key of the game
// hears them, on any screen; the key itself still counts once Ctrl is let go. Ctrl+Z and Ctrl+Y
// are the game's undo and redo, under names of their own that no plain key's action answers;
// with Alt too (AltGr on Windows) they are not.
TEST_F(InputTest, WhileCtrlIsHeldNoKeyButControlAndTheUndoKeysReachTheListeners) {
    Recorder recorder;
    InputDispatcher& input = InputDispatcher::instance();
    input.keyEvent(controlKey, true, {.control = true});
    for (int code : {int{'R'}, int{'L'}, int{'Z'}, int{'X'}, int{'Y'}, 13, 32, 8, 37, 112, 187}) {
        press(code, false, true);
    }
    input.keyEvent('Z', true, {.control = true, .alt = true});
    input.keyEvent(controlKey, false, {});
    press('R');
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"down Control", "down Ctrl+Z", "up Ctrl+Z", "down Ctrl+Y",
                                        "up Ctrl+Y", "up Control", "down R", "up R"}));
}

// Ctrl with a digit or a sign types it on some systems (X11 leaves Ctrl+1 a "1"): that is no text
// of the player's. Ctrl with Alt is AltGr on Windows, which types the layout's third letters.
TEST_F(InputTest, TextTypedWithCtrlHeldCountsOnlyWithAlt) {
    Recorder recorder;
    InputDispatcher& input = InputDispatcher::instance();
    input.keyEvent(controlKey, true, {.control = true});
    input.keyEvent('1', true, {.control = true});
    input.textEvent("1");
    input.keyEvent(altKey, true, {.control = true, .alt = true});
    input.keyEvent('Q', true, {.control = true, .alt = true});
    input.textEvent("@");
    input.keyEvent(altKey, false, {.control = true});
    input.keyEvent(controlKey, false, {});
    input.textEvent("2");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down Control", "char @", "up Control", "char 2"}));
}

TEST_F(InputTest, AutoRepeatPressesAgain) {
    Recorder recorder;
    for (int i = 0; i < 3; ++i) {
        InputDispatcher::instance().keyEvent('B', true, {});
    }
    InputDispatcher::instance().keyEvent('B', false, {});
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"down B", "down B", "down B", "up B"}));
}

TEST(KeyNames, TableOfNames) {
    const std::pair<int, const char*> cases[] = {
        {8, "BackSpace"},  {9, "Tab"},        {13, "Return"},    {17, "Control"},  {27, "Escape"},
        {32, "Space"},     {37, "LeftArrow"}, {40, "DownArrow"}, {48, "0"},        {57, "9"},
        {90, "Z"},         {106, "Multiply"}, {107, "Add"},      {187, "Add"},     {109, "Subtract"},
        {189, "Subtract"}, {188, "Less"},     {190, "Greater"},  {111, "Divide"},  {112, "F1"},
        {120, "F9"},       {121, "Unknown"},  {122, "Unknown"},  {123, "Unknown"}, {91, "Unknown"},
        {92, "Unknown"},   {0, "Unknown"},    {255, "Unknown"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(KeyNames::name(code), name) << code;
    }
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
    class Leaver : public KeyListener {
    public:
        Leaver(std::vector<std::string>& order, const char* name) : order_(order), name_(name) {}
        void keyPressed(const std::string&) override {
            order_.push_back(name_);
            InputDispatcher::instance().removeKeyListener(this);
        }

    private:
        std::vector<std::string>& order_;
        const char* name_;
    };
    Leaver first(order, "first");
    Leaver second(order, "second");
    InputDispatcher::instance().keyEvent('A', true, {});
    InputDispatcher::instance().keyEvent('A', true, {});
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// A game controller's buttons arrive as the keys that do the same on every screen, each press and
// release as its key's: the d-pad as the arrows, A as Return, B as Z (anticlockwise), X as L
// (lock), Y as U (undo), Start as P (pause), Back as Escape. Ctrl held on the keyboard stops none.
TEST_F(InputTest, GamepadButtonsArriveAsTheKeysThatDoTheSame) {
    const std::pair<GamepadButton, std::string> buttons[] = {
        {GamepadButton::Up, "UpArrow"},
        {GamepadButton::Down, "DownArrow"},
        {GamepadButton::Left, "LeftArrow"},
        {GamepadButton::Right, "RightArrow"},
        {GamepadButton::A, "Return"},
        {GamepadButton::B, "Z"},
        {GamepadButton::X, "L"},
        {GamepadButton::Y, "U"},
        {GamepadButton::Start, "P"},
        {GamepadButton::Back, "Escape"},
    };
    InputDispatcher& input = InputDispatcher::instance();
    input.keyEvent(controlKey, true, {.control = true});
    for (const auto& [button, key] : buttons) {
        Recorder recorder;
        input.gamepadButton(button, true);
        input.gamepadButton(button, false);
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"down " + key, "up " + key}));
    }
}
