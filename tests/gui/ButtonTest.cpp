/*
 * Drives buttons through a layout as a user would, with moves, presses, releases and passing time,
 * and judges them by the pixels drawn and the actions reported. Each look is a block of one
 * colour, so a single pixel tells which is shown. A test makes its buttons from attribute text,
 * sends mouse events to the layout and calls frame before reading pixels, since events alone draw
 * nothing.
 */
#include "gui/Button.h"
#include "gui/GuiFixture.h"
#include "gui/LockButton.h"
#include "gui/TextButton.h"
#include "platform/headless/HeadlessDisplay.h"
#include <cstdlib>

namespace {

constexpr Colour red{200, 0, 0};
constexpr Colour green{0, 200, 0};
constexpr Colour blue{0, 0, 200};
// The colour expected of the tool-tip's box; unlike the other three it belongs to no look written
// in SetUp.
constexpr Colour yellow{255, 255, 0};

class ButtonTest : public GuiFixture {
protected:
    // The base fixture is set up first, and the looks and the hint font are on disk before a test
    // makes a button that names them.
    void SetUp() override {
        GuiFixture::SetUp();
        writeLook("normal", red, 40, 20);
        writeLook("over", green, 40, 20);
        writeLook("pressed", blue, 40, 20);
        writeHintFont();
    }
    void TearDown() override {
        // The layout and its widgets go before the fixture they were made with is taken down.
        layout.reset();
        GuiFixture::TearDown();
    }
    // The layout keeps the widget and the caller gets a reference, valid as long as the layout
    // holds it. It starts with an empty rectangle, so the attributes must give it one before it
    // can be hit.
    template <typename Kind = Button> Kind& button(const std::string& attributes) {
        Kind& made = layout->create<Kind>(Rect{});
        applyAttributes(made, attributes);
        return made;
    }
    // Attributes written as name=value pairs separated by ';', applied in order.
    static void applyAttributes(Widget& widget, const std::string& attributes) {
        std::size_t start = 0;
        while (start < attributes.size()) {
            // For the last pair find gives npos, which min cuts to the text's length; start then
            // lies past the end and the loop stops. A pair must contain '=', and only the first
            // one splits it, so "rect=100 100 40 20" gives the name "rect" and the rest as its
            // value.
            const std::size_t end = std::min(attributes.find(';', start), attributes.size());
            const std::string pair = attributes.substr(start, end - start);
            const std::size_t equals = pair.find('=');
            widget.setAttribute(pair.substr(0, equals), pair.substr(equals + 1));
            start = end + 1;
        }
    }
    void frame() {
        // Clearing first keeps what an earlier frame drew, such as a tool-tip since gone, from
        // being read as part of this one.
        renderer_->clear();
        layout->draw();
    }
    std::unique_ptr<Layout> layout = std::make_unique<Layout>(*this, "");
    static constexpr const char* looks =
        "rect=100 100 40 20;normal_anim=normal;over_anim=over;pressed_anim=pressed;action=go;hint=tip";
};

} // namespace

TEST_F(ButtonTest, ShowsItsThreeLooksAndReportsTheActionOnReleaseWhilePressed) {
    button(looks);
    frame();
    EXPECT_EQ(pixel(110, 110), red);
    layout->mouseMoved({110, 110});
    frame();
    EXPECT_EQ(pixel(110, 110), green);
    layout->mousePressed({110, 110}, "Left");
    frame();
    EXPECT_EQ(pixel(110, 110), blue);
    // The press changes only the look; the action waits for the release.
    EXPECT_TRUE(actions.empty());
    layout->mouseReleased({110, 110}, "Left");
    EXPECT_EQ(actions, (std::vector<std::string>{"go"}));
    // A release without a press before it adds no second action.
    layout->mouseReleased({110, 110}, "Left");
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ButtonTest, PressDragOffAndReleaseReportsNothing) {
    button(looks);
    layout->mouseMoved({110, 110});
    layout->mousePressed({110, 110}, "Left");
    // The button covers 100 to 139 across and 100 to 119 down, so the release falls well outside
    // it. The press is thereby given up, and the normal look returns.
    layout->mouseMoved({300, 300});
    layout->mouseReleased({300, 300}, "Left");
    EXPECT_TRUE(actions.empty());
    frame();
    EXPECT_EQ(pixel(110, 110), red);
}

TEST_F(ButtonTest, ToolTipAfterHalfASecondOfRestAndGoneAfterAMove) {
    button(looks);
    layout->mouseMoved({120, 110});
    // 0.3 s is too short for the tip; the second step brings the rest to 0.6 s, past the half
    // second.
    layout->update(0.3f);
    frame();
    EXPECT_NE(pixel(115, 100), yellow);
    layout->update(0.3f);
    frame();
    // The box: W (12 for "tip") left of the pointer to 8 right, in the 15 rows above it, with
    // the text 4 pixels inside its left edge.
    EXPECT_EQ(pixel(108, 95), yellow);
    EXPECT_EQ(pixel(127, 109), yellow);
    EXPECT_EQ(pixel(112, 95), (Colour{0, 0, 80}));
    EXPECT_EQ(pixel(111, 95), yellow);
    // These three points lie just outside the box, to its left, right and bottom, and so fix its
    // edges.
    EXPECT_NE(pixel(107, 100), yellow);
    EXPECT_NE(pixel(128, 109), yellow);
    EXPECT_NE(pixel(120, 110), yellow);
    // A move of one pixel, still on the button, is enough to hide the tip.
    layout->mouseMoved({121, 110});
    frame();
    EXPECT_NE(pixel(115, 100), yellow);
}

TEST_F(ButtonTest, MaskMakesOnlyItsWhitePartClickable) {
    writeBitmap("mask.bmp", 40, 20, [](std::int32_t x, std::int32_t) {
        return x < 20 ? Colour{0, 0, 0} : Colour{255, 255, 255};
    });
    // Attributes are applied in order, so the rectangle must come before the mask. The left 20
    // columns are black: x = 10 misses and x = 30 hits.
    Button& masked = button("rect=0 0 40 20;mask=mask.bmp");
    // A mask named before the rectangle has nothing to cut: the whole rectangle is clickable.
    Button& maskFirst = button("mask=mask.bmp;rect=0 0 40 20");
    // A picture smaller than the button leaves the rest of the button unclickable.
    writeBitmap("small.bmp", 10, 10, [](std::int32_t, std::int32_t) { return Colour{255, 255, 255}; });
    Button& small = button("rect=0 0 40 20;mask=small.bmp");
    // Switching to full screen and back changes nothing of it.
    for (const char* when : {"at first", "in full screen", "back in a window"}) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(masked.hitTest(10, 10));
        EXPECT_TRUE(masked.hitTest(30, 10));
        EXPECT_TRUE(maskFirst.hitTest(10, 10));
        EXPECT_TRUE(small.hitTest(5, 5));
        EXPECT_FALSE(small.hitTest(30, 5));
        // Switching after the checks lets the three passes see the states in the order of their
        // names.
        Renderer::instance().toggleWindowed();
    }
}

TEST_F(ButtonTest, LockButtonReportsOnEveryPressAndStaysLatched) {
    LockButton& lock = button<LockButton>(looks);
    layout->mouseMoved({110, 110});
    layout->mousePressed({110, 110}, "Left");
    layout->mouseReleased({110, 110}, "Left");
    // Moving away after the release must not let the button up.
    layout->mouseMoved({300, 300});
    EXPECT_TRUE(lock.isPressed());
    frame();
    EXPECT_EQ(pixel(110, 110), blue);
    // A latched button still reports when pressed, here without a move back onto it. Two presses
    // and one release make two actions, so the release adds none.
    layout->mousePressed({110, 110}, "Left");
    EXPECT_EQ(actions, (std::vector<std::string>{"go", "go"}));
    // Only this call lets the button up; the pointer was last moved to 300, 300, so the normal
    // look shows rather than the hover one.
    lock.setPressed(false);
    layout->update(1.0f);
    frame();
    EXPECT_EQ(pixel(110, 110), red);
}

TEST_F(ButtonTest, TextButtonSwitchesFontsOnHover) {
    writeBitmap("lit.bmp", 4, 6, [](std::int32_t, std::int32_t) { return Colour{250, 250, 250}; });
    // Both letters use the same 4 x 6 cell, which is enough to tell the fonts apart by colour.
    writeFile("lit.fnt",
              "<FontData font.height=\"6\" font.image=\"lit.bmp\">\n<Symbol c=\"o\" p=\"0 0\" w=\"4\"/>\n"
              "<Symbol c=\"k\" p=\"0 0\" w=\"4\"/>\n</FontData>\n");
    button<TextButton>(
        "text=ok;font_normal=hint;font_over=lit;rect=200 200 60 20;action=menu;normal_anim=normal");
    frame();
    // Left edge, centred vertically: (20 - 6) / 2 = 7 rows down.
    EXPECT_EQ(pixel(201, 207), (Colour{0, 0, 80}));
    // The point lies within the area the red picture would cover, so black shows that the text
    // button does not draw its normal_anim.
    EXPECT_EQ(pixel(210, 210), black);
    layout->mouseMoved({210, 210});
    frame();
    EXPECT_EQ(pixel(201, 207), (Colour{250, 250, 250}));
    layout->mousePressed({210, 210}, "Left");
    layout->mouseReleased({210, 210}, "Left");
    EXPECT_EQ(actions, (std::vector<std::string>{"menu"}));
}

// A font from a file may give its glyphs any width: the tip's box is worked out without overflow
// (UBSan fails the test on an overflow) and still ends at the pointer.
TEST_F(ButtonTest, ATipInAFontOfHugeGlyphsDrawsWithoutOverflow) {
    // Replaces the font from SetUp and must do so before the button is made. The width is the
    // largest 32-bit signed number, so adding even one pixel of padding in that type would
    // overflow.
    writeFile("hint.fnt", "<FontData font.height=\"6\" font.image=\"hint.bmp\">\n"
                          "<Symbol c=\"t\" p=\"0 0\" w=\"2147483647\"/>\n</FontData>\n");
    button(looks);
    layout->mouseMoved({110, 110});
    layout->update(0.6f);
    frame();
    EXPECT_EQ(pixel(111, 100), yellow) << "the box reaches from far left to the pointer and its padding";
    EXPECT_EQ(pixel(113, 100), yellow);
}

// A frame to look at: each kind of button in its three looks, and a tool-tip.
TEST_F(ButtonTest, HeadlessFrameOfEveryLook) {
    for (int column = 0; column < 3; ++column) {
        // The columns start at 20, 80 and 140; plain buttons stand in the upper row and lock
        // buttons in the lower.
        const std::string x = std::to_string(20 + 60 * column);
        button("rect=" + x + " 20 40 20;normal_anim=normal;over_anim=over;pressed_anim=pressed;hint=tip");
        button<LockButton>("rect=" + x + " 60 40 20;normal_anim=normal;over_anim=over;pressed_anim=pressed");
    }
    layout->mouseMoved({90, 30});
    layout->mouseMoved({150, 30});
    layout->mousePressed({150, 30}, "Left");
    layout->mouseMoved({90, 70});
    // Latches the third lock button, which stays pressed while the pointer moves on.
    layout->mousePressed({150, 70}, "Left");
    layout->mouseMoved({210, 70});
    // The pointer comes to rest on the second plain button, which then shows its hover look and,
    // after 0.6 s, its tip.
    layout->mouseMoved({90, 30});
    layout->update(0.6f);
    frame();
    EXPECT_EQ(pixel(30, 30), red);
    // With the pointer at 90, 30 the box covers 78 to 97 across and 15 to 29 down; this point is
    // inside it, below the text.
    EXPECT_EQ(pixel(92, 28), yellow);
    renderer_->present();
    // The picture is written only when the variable is set; the checks above do not depend on it.
    if (const char* path = std::getenv("GRIDBLOOM_FRAME_BMP")) {
        headless_.display->writeBmp(path);
    }
}
