/*
 * Takes a hard game through its overlays: help and the menu question must stop the board's clock,
 * giving up must turn the tiles to their solution, and a confirmed question must lead back to the
 * menu. The test works mostly by queued keys and looks at the engine's top screen after stepping.
 * The stages build on each other, so an overlay has to be closed before the next one opens.
 */
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineConfirmation.h"
#include "game/EngineGiveup.h"
#include "game/EngineHelp.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "screens/MenuState.h"
#include <gtest/gtest.h>

namespace {

constexpr int escapeKey = 27;
constexpr int f1Key = 112;

TEST(GiveUpRound, OverlaysFreezeTheGameAndGivingUpRevealsTheSolution) {
    GameDriver driver;
    for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
        ASSERT_TRUE(driver.step());
    }
    // The menu's "HARD" entry.
    driver.click(Point{343, 288});
    driver.step();
    ASSERT_NE(driver.screen<GameState>(), nullptr);
    Engine& engine = driver.screen<GameState>()->engine();
    Board& board = engine.board();
    ASSERT_EQ(engine.mode(), Mode::Hard);
    driver.steps(50);
    const float elapsed = board.elapsed();
    EXPECT_GT(elapsed, 0.9f);

    driver.key(f1Key);
    driver.steps(20);
    EngineHelp* help = dynamic_cast<EngineHelp*>(&engine.top());
    ASSERT_NE(help, nullptr);
    driver.saveFrame("e2e_giveup_help");
    // The second page, as its button turns to it.
    help->onAction("page");
    driver.steps(20);
    EXPECT_TRUE(help->onKeysPage());
    driver.saveFrame("e2e_giveup_help_keys");
    // step() handles the key before it ticks, so the overlay is already gone in this frame and its
    // 0.02 s count on the board's clock.
    driver.key(escapeKey);
    driver.step();
    ASSERT_EQ(engine.screenCount(), 1u);

    driver.key('M');
    driver.steps(20);
    ASSERT_NE(dynamic_cast<EngineConfirmation*>(&engine.top()), nullptr);
    driver.saveFrame("e2e_giveup_confirm");
    driver.key(escapeKey);
    driver.step();
    ASSERT_EQ(engine.screenCount(), 1u);
    // Forty frames under overlays did not count; the two frames after closing them did.
    EXPECT_NEAR(board.elapsed(), elapsed + 2 * GameDriver::defaultStep, 1e-4);

    driver.key('G');
    driver.step();
    EngineGiveup* giveup = dynamic_cast<EngineGiveup*>(&engine.top());
    ASSERT_NE(giveup, nullptr);
    driver.steps(60);
    driver.saveFrame("e2e_giveup_reveal");
    // The loop waits for the end of the walk; the limit of 2000 frames, 40 s of game time, keeps
    // an endless one from hanging the test.
    for (int frame = 0; frame < 2000 && !giveup->walkFinished(); ++frame) {
        driver.step();
    }
    driver.steps(40);
    driver.saveFrame("e2e_giveup_done");
    EXPECT_TRUE(giveup->walkFinished());
    EXPECT_EQ(board.liveCount(), board.tileCount());
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            if (tile.kind() != TileKind::none) {
                // Exact orientations, even for tiles that look the same in several positions: a
                // straight left half a turn from its solution fails here.
                EXPECT_EQ(tile.orientation(), tile.solutionOrientation());
            }
        }
    }

    driver.key(' ');
    driver.step();
    EXPECT_NE(dynamic_cast<EnginePlaying*>(&engine.top()), nullptr);

    // The menu question confirmed with its yes key.
    driver.key('M');
    driver.step();
    driver.key('Y');
    driver.step();
    EXPECT_NE(driver.screen<MenuState>(), nullptr);
    driver.shutdown();
    const std::string log = driver.file("gamelog.log");
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
}

} // namespace
