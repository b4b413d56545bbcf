#include "platform/WindowScale.h"
#include <gtest/gtest.h>

TEST(WindowScaleTest, AWindowGrowsWithTheDesktopsScale) {
    struct Case {
        int dotsPerInch;
        Point screen;
    };
    // 100 % to 500 %, the scales Windows offers; what lies outside counts as the nearest of them.
    const Case cases[] = {
        {96, {640, 480}},   {120, {800, 600}},   {144, {960, 720}},      {168, {1120, 840}},
        {192, {1280, 960}}, {480, {3200, 2400}}, {72, {640, 480}},       {0, {640, 480}},
        {-96, {640, 480}},  {961, {3200, 2400}}, {100000, {3200, 2400}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowScale(c.dotsPerInch).toScreen({640, 480}), c.screen) << c.dotsPerInch;
    }
}

// A size kept from the screen comes back as it was, so a saved window size never creeps from one
// game to the next; a screen size between two of the scale's steps goes to the nearer one.
TEST(WindowScaleTest, SizesComeBackFromTheScreenAsTheyWent) {
    for (const int dotsPerInch : {96, 120, 144, 168, 192, 240, 288, 480}) {
        const WindowScale scale(dotsPerInch);
        for (int side = 1; side <= 4000; side += 7) {
            ASSERT_EQ(scale.fromScreen(scale.toScreen({side, side + 1})), (Point{side, side + 1}))
                << dotsPerInch;
        }
    }
    EXPECT_EQ(WindowScale(144).fromScreen({1001, 751}), (Point{667, 501}));
    EXPECT_EQ(WindowScale(192).fromScreen({1281, 959}), (Point{641, 480}));
}
