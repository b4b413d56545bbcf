#include "gui/Button.h"
#include "gui/GuiFixture.h"
#include "gui/LockButton.h"
#include <array>
#include <memory>

namespace {

constexpr Colour red{200, 0, 0};
constexpr Colour green{0, 200, 0};
constexpr Colour yellow{255, 255, 0};

class FocusTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        writeLook("normal", red, 40, 20);
        writeLook("over", green, 40, 20);
        writeLook("pressed", Colour{0, 0, 200}, 40, 20);
        writeHintFont();
    }
    void TearDown() override {
        layout.reset();
        GuiFixture::TearDown();
    }
    template <typename Kind = Button> Kind& button(Rect rect, const std::string& action) {
        Kind& made = layout->create<Kind>(Rect{});
        made.setAttribute("rect", std::to_string(rect.x) + " " + std::to_string(rect.y) + " " +
                                      std::to_string(rect.width) + " " + std::to_string(rect.height));
        for (const auto& [name, value] :
             std::array<std::pair<const char*, std::string>, 5>{{{"normal_anim", "normal"},
                                                                 {"over_anim", "over"},
                                                                 {"pressed_anim", "pressed"},
                                                                 {"action", action},
                                                                 {"hint", "tip"}}}) {
            made.setAttribute(name, value);
        }
        return made;
    }
    // The action of the focused button, or "none".
    std::string focusedAction() const {
        const auto* focused = dynamic_cast<const Button*>(layout->focused());
        return focused ? focused->action() : "none";
    }
    std::string after(const std::string& key) {
        EXPECT_TRUE(layout->keyPressed(key)) << key;
        return focusedAction();
    }
    // The buttons of two rows, made out of reading order: row 10 holds a and b, row 50 c and d.
    void twoRows() {
        button({300, 50, 40, 20}, "d");
        button({200, 10, 40, 20}, "b");
        button({100, 50, 40, 20}, "c");
        button({100, 10, 40, 20}, "a");
    }
    std::unique_ptr<Layout> layout = std::make_unique<Layout>(*this, "");
};

} // namespace

// Top to bottom, then left to right, whatever order the file made them in; the first arrow of
// either direction starts on the first button, and the ends wrap around.
TEST_F(FocusTest, ArrowsWalkTheButtonsInReadingOrder) {
    twoRows();
    EXPECT_EQ(focusedAction(), "none");
    EXPECT_EQ(after("UpArrow"), "a");
    EXPECT_EQ(after("DownArrow"), "b");
    EXPECT_EQ(after("RightArrow"), "c");
    EXPECT_EQ(after("DownArrow"), "d");
    EXPECT_EQ(after("DownArrow"), "a");
    EXPECT_EQ(after("LeftArrow"), "d");
    EXPECT_EQ(after("UpArrow"), "c");
    EXPECT_TRUE(actions.empty());

    layout = std::make_unique<Layout>(*this, "");
    twoRows();
    EXPECT_EQ(after("LeftArrow"), "a");
    EXPECT_FALSE(layout->keyPressed("A"));
    EXPECT_FALSE(layout->keyPressed("Escape"));
}

// The focus is the mouse's highlight: the pointer moves it, an arrow moves the highlight, and
// the focused button shows its over look and, after the usual rest, its tool-tip.
TEST_F(FocusTest, FocusAndTheMouseHighlightAreOne) {
    twoRows();
    Button& a = dynamic_cast<Button&>(layout->widget(3));
    Button& b = dynamic_cast<Button&>(layout->widget(1));
    layout->mouseMoved({220, 20});
    EXPECT_EQ(focusedAction(), "b");
    EXPECT_EQ(after("RightArrow"), "c");
    EXPECT_FALSE(b.isOver());
    layout->mouseMoved({120, 20});
    EXPECT_EQ(focusedAction(), "a");
    EXPECT_TRUE(a.isOver());
    layout->mouseMoved({0, 0});
    EXPECT_EQ(focusedAction(), "none");
    EXPECT_FALSE(a.isOver());

    EXPECT_EQ(after("DownArrow"), "a");
    EXPECT_TRUE(a.isOver());
    layout->update(0.3f);
    renderer_->clear();
    layout->draw();
    EXPECT_EQ(pixel(110, 12), green);
    EXPECT_EQ(pixel(300 + 10, 50 + 2), red);
    EXPECT_NE(pixel(110, 14), yellow) << "no tip before the rest";
    layout->update(0.3f);
    renderer_->clear();
    layout->draw();
    // As if the pointer rested in the middle of the button's top row: the tip's box in the 15 rows
    // above that, the button itself still to be seen below it.
    EXPECT_EQ(pixel(120 - 2, 10), yellow);
    EXPECT_EQ(pixel(120 + 7, 0), yellow);
    EXPECT_NE(pixel(120 + 8, 10), yellow);
    EXPECT_EQ(pixel(120 - 2, 11), green);

    // A covering screen takes the highlight, and the focus with it.
    layout->mouseLeft();
    EXPECT_EQ(focusedAction(), "none");
}

// Return or Space presses the focused button as a click would: a button reports once, a latch
// once on its press; with nothing focused the keys are left to the screen.
TEST_F(FocusTest, ReturnOrSpacePressesTheFocusedButtonOnce) {
    LockButton& latch = button<LockButton>({100, 100, 40, 20}, "latch");
    button({100, 10, 40, 20}, "go");
    EXPECT_FALSE(layout->keyPressed("Return"));
    EXPECT_FALSE(layout->keyPressed("Space"));
    EXPECT_TRUE(actions.empty());
    layout->keyPressed("DownArrow");
    EXPECT_TRUE(layout->keyPressed("Return"));
    EXPECT_EQ(actions, (std::vector<std::string>{"go"}));
    EXPECT_EQ(focusedAction(), "go") << "the focus stays where it pressed";
    layout->keyPressed("DownArrow");
    EXPECT_TRUE(layout->keyPressed("Space"));
    EXPECT_EQ(actions, (std::vector<std::string>{"go", "latch"}));
    EXPECT_TRUE(latch.isPressed());
}

namespace {

// Ends the layout, as a screen that leaves on an action ends its own.
class EndsTheLayout : public ActionListener {
public:
    void onAction(const std::string& action) override {
        heard.push_back(action);
        layout.reset();
    }
    std::unique_ptr<Layout> layout;
    std::vector<std::string> heard;
};

} // namespace

// The action may end the screen and its layout: pressing from the keyboard touches nothing of
// them afterwards (the sanitizers fail a use after the end).
TEST_F(FocusTest, APressWhoseActionEndsTheLayoutTouchesNothingAfter) {
    for (const bool latching : {false, true}) {
        SCOPED_TRACE(latching ? "latch" : "button");
        EndsTheLayout screen;
        screen.layout = std::make_unique<Layout>(screen, "");
        Button& made = latching ? screen.layout->create<LockButton>(Rect{10, 10, 40, 20})
                                : screen.layout->create<Button>(Rect{10, 10, 40, 20});
        made.setAttribute("action", "leave");
        Layout& ending = *screen.layout;
        ending.keyPressed("DownArrow");
        ending.keyPressed("Return");
        EXPECT_EQ(screen.heard, (std::vector<std::string>{"leave"}));
        EXPECT_EQ(screen.layout, nullptr);
    }
}
