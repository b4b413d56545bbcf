/*
 * Starts a game in each mode in turn with one driver, cuts the pixels of the mode box out of the
 * frame, and leaves for the menu again. When the four cuts are collected they are compared
 * pairwise, so two modes that look alike in the box fail. The box's place comes from Engine.xml,
 * the same file the game reads.
 */
#include "e2e/GameDriver.h"
#include "e2e/ScreenFile.h"
#include "game/Engine.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "puzzle/Board.h"
#include "screens/MenuState.h"
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The board fills the frame from x = 0 up to here.
constexpr std::int32_t sidePanelLeft = Board::size * TileView::pixels;

struct ModeCase {
    Mode mode;
    const char* frameName;
};
constexpr std::array<ModeCase, 4> modeCases = {{{Mode::Easy, "e2e_panel_easy"},
                                                {Mode::Normal, "e2e_panel_normal"},
                                                {Mode::Hard, "e2e_panel_hard"},
                                                {Mode::Expert, "e2e_panel_expert"}}};

// A point on the menu's entry for a mode: the plates lie 48 pixels apart, easy first.
Point menuEntry(Mode mode) {
    // Expert is number 3, so its point is y = 192 + 144 = 336.
    return Point{343, 192 + 48 * modes::number(mode)};
}

TEST(SidePanel, EachModeIsNamedOnTheSidePanel) {
    GameDriver driver;
    std::vector<std::vector<std::uint32_t>> modeBoxes;
    for (const ModeCase& c : modeCases) {
        for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
            ASSERT_TRUE(driver.step());
        }
        driver.click(menuEntry(c.mode));
        driver.step();
        ASSERT_NE(driver.screen<GameState>(), nullptr) << c.frameName;
        ASSERT_EQ(driver.screen<GameState>()->engine().mode(), c.mode);
        driver.steps(20);
        driver.saveFrame(c.frameName);

        const ScreenFile engine("Engine.xml");
        const Rect box = engine.rect("mode.rect");
        // These bounds keep the index below inside the row of 640 pixels, and a box without area
        // would make the cuts equal.
        ASSERT_GE(box.x, sidePanelLeft);
        ASSERT_LE(box.x + box.width, 640);
        ASSERT_GT(box.width, 0);
        ASSERT_GT(box.height, 0);
        std::vector<std::uint32_t> pixels;
        const std::vector<std::uint32_t>& frame = driver.display().frame();
        for (std::int32_t y = box.y; y < box.y + box.height; ++y) {
            for (std::int32_t x = box.x; x < box.x + box.width; ++x) {
                pixels.push_back(frame[static_cast<std::size_t>(y * 640 + x)]);
            }
        }
        modeBoxes.push_back(std::move(pixels));

        // M asks and Y confirms; the loop at the top then waits for the menu.
        driver.key('M');
        driver.step();
        driver.key('Y');
        driver.step();
    }
    // Each mode draws something of its own in the box.
    for (std::size_t a = 0; a < modeBoxes.size(); ++a) {
        // Starting at a + 1 compares each pair once, six in all.
        for (std::size_t b = a + 1; b < modeBoxes.size(); ++b) {
            EXPECT_NE(modeBoxes[a], modeBoxes[b])
                << modeCases[a].frameName << " and " << modeCases[b].frameName;
        }
    }
}

} // namespace
