/*
 * Checks how a layout passes mouse events to its widgets, in which order it draws them and how it
 * reads them from a file. Probe widgets append what they hear to one shared journal, so comparing
 * a single vector shows who was called, in what order and with which coordinates. Those
 * coordinates count from the widget's own corner, while the layout is given positions in its own
 * space.
 */
#include "gui/Button.h"
#include "gui/GuiFixture.h"
#include "gui/Widget.h"
#include <memory>

namespace {

// A widget that writes down what it hears.
class Probe : public Widget {
public:
    Probe(Layout& owner, Rect rect, std::vector<std::string>& journal, std::string name)
        : Widget(owner, rect), journal_(journal), name_(std::move(name)) {}
    void mousePressed(Point p, const std::string& b) override { note("press", p, b); }
    void mouseReleased(Point p, const std::string& b) override { note("release", p, b); }
    void mouseMovedOver(Point p) override { note("over", p, ""); }
    void mouseLeft() override { journal_.push_back(name_ + " left"); }
    void draw() override { journal_.push_back(name_ + " draw"); }

private:
    // A press of "Left" at 5,5 on "A" becomes "A press 5,5 Left"; an empty button name leaves no
    // trailing space.
    void note(const char* what, Point p, const std::string& button) {
        journal_.push_back(name_ + " " + what + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                           (button.empty() ? "" : " " + button));
    }
    // A reference, so that the calls of several probes end up in one sequence.
    std::vector<std::string>& journal_;
    std::string name_;
};

class LayoutTest : public GuiFixture {
protected:
    Layout layout{*this, ""};
    std::vector<std::string> journal;
    Probe& probe(Rect rect, const char* name) { return layout.create<Probe>(rect, journal, name); }
};

} // namespace

TEST_F(LayoutTest, RectangleHitTestUsesTruncatedHalvesStrictly) {
    // The centre is 20 and the half size 10, and a point must be less than 10 away: 11 and 29 are
    // 9 away, 10 and 30 exactly 10.
    Probe& widget = probe({10, 10, 20, 20}, "w");
    EXPECT_TRUE(widget.hitTest(11, 11));
    EXPECT_TRUE(widget.hitTest(29, 29));
    EXPECT_FALSE(widget.hitTest(10, 15));
    EXPECT_FALSE(widget.hitTest(30, 15));
    // 5 / 2 is cut to 2, for the centre as for the half size, so 3 is inside and 4 is not.
    Probe& odd = probe({0, 0, 5, 5}, "odd");
    EXPECT_TRUE(odd.hitTest(3, 3));
    EXPECT_FALSE(odd.hitTest(4, 3));
    // Half of 1 is cut to 0 and no distance is below 0, so such a widget cannot be hit.
    EXPECT_FALSE(probe({0, 0, 1, 1}, "thin").hitTest(0, 0));
}

TEST_F(LayoutTest, FirstCreatedWinsTheOverlapWhileTheSecondIsDrawnOnTop) {
    probe({0, 0, 40, 40}, "A");
    probe({20, 20, 40, 40}, "B");
    // The point lies in both widgets, but the press stops at the first one created.
    layout.mousePressed({30, 30}, "Left");
    layout.draw();
    EXPECT_EQ(journal, (std::vector<std::string>{"A press 30,30 Left", "A draw", "B draw"}));
}

TEST_F(LayoutTest, MovingFromOneWidgetToAnotherLeavesTheFirstBeforeEnteringTheSecond) {
    probe({0, 0, 20, 20}, "A");
    probe({30, 0, 20, 20}, "B");
    layout.mouseMoved({5, 5});
    // 35 - 30 = 5, so B hears 5,5.
    layout.mouseMoved({35, 5});
    layout.mouseMoved({100, 100});
    EXPECT_EQ(journal, (std::vector<std::string>{"A over 5,5", "A left", "B over 5,5", "B left"}));
}

TEST_F(LayoutTest, ReleasesGoToTheWidgetUnderThePointerThenToThePressedOne) {
    probe({0, 0, 20, 20}, "A");
    probe({30, 0, 20, 20}, "B");
    layout.mousePressed({5, 5}, "Right");
    // The same point is 5,6 for B and 35,6 for A, whose corner is at the origin.
    layout.mouseReleased({35, 6}, "Right");
    // A hears this release too: the earlier one did not end its claim as the pressed widget.
    layout.mouseReleased({100, 100}, "Right");
    EXPECT_EQ(journal, (std::vector<std::string>{"A press 5,5 Right", "B release 5,6 Right",
                                                 "A release 35,6 Right", "A release 100,100 Right"}));
}

TEST_F(LayoutTest, LayoutReadFromItsFileAndAMissingFileGivesNone) {
    writeFile("two.lay", "<Window>\n<Button rect=\"1 2 3 4\" action=\"a\"/>\n<Other>\n<Button/>\n</Other>\n"
                         "<Button action=\"b\"/>\n</Window>\n");
    Layout read(*this, "two");
    // The button inside Other is not counted; only those directly under Window become widgets.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.widget(0).rect(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(dynamic_cast<Button&>(read.widget(1)).action(), "b");
    // Without a rect attribute the button keeps this default.
    EXPECT_EQ(read.widget(1).rect(), (Rect{0, 0, 100, 100}));

    Layout missing(*this, "nowhere");
    EXPECT_EQ(missing.size(), 0u);
    // The events must pass through an empty layout without harm.
    missing.mousePressed({50, 50}, "Left");
    missing.mouseReleased({50, 50}, "Left");
    EXPECT_TRUE(actions.empty());
}

TEST_F(LayoutTest, RectangleAttributeKeepsTheFieldsItCouldNotRead) {
    Probe& widget = probe({5, 6, 7, 8}, "w");
    // The bad third field keeps its 7, and reading goes on to the fourth.
    widget.setAttribute("rect", "1 2 x 4");
    EXPECT_EQ(widget.rect(), (Rect{1, 2, 7, 8}));
}
