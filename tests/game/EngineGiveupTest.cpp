/*
 * Drives the give-up screen, whose walk spreads from the source and turns tile after tile into its
 * solution. A test starts a game, opens the screen with giveUp(), feeds it frames through reveal()
 * or its own loop until walkFinished(), and then judges the board. The walk moves only inside
 * update(), so anything checked straight after the G key is the work of giving up itself. Levels
 * follow the seconds of the test's clock: moving it gives other levels, leaving it alone gives the
 * same one again.
 */
#include "game/EngineGiveup.h"
#include "game/EngineConfirmation.h"
#include "game/EngineFixture.h"
#include "game/EngineHelp.h"
#include "game/TileView.h"

namespace {

class EngineGiveupTest : public EngineFixture {
protected:
    // The reference is to the screen now on top, so fetch a new one after any key or startGame()
    // that may replace that screen. The pointer is dereferenced unchecked: a level must be on top
    // for G to act on.
    EngineGiveup& giveUp() {
        key("G");
        return *top<EngineGiveup>();
    }

    // Runs the reveal to its end in frames of the given length.
    void reveal(EngineGiveup& giveup, float dt = 0.02f) {
        // The bound keeps a walk that never finishes from hanging the run; the caller's checks
        // then fail instead.
        for (int frame = 0; frame < 5000 && !giveup.walkFinished(); ++frame) {
            update(dt);
        }
        // One frame beyond the end of the walk, so the board has been updated once more before the
        // caller looks at it.
        update(dt);
    }

    // Orientations are compared exactly, so a straight tile half a turn from its solution fails
    // although it joins the same neighbours. The checks by cell name the tile that is wrong; the
    // count at the end compares the board's own totals.
    void expectSolvedAndLive() {
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                const Tile& tile = board().tile(column, row);
                if (tile.kind() != TileKind::none) {
                    EXPECT_EQ(tile.orientation(), tile.solutionOrientation()) << column << "," << row;
                    EXPECT_TRUE(tile.live()) << column << "," << row;
                }
            }
        }
        EXPECT_EQ(board().liveCount(), board().tileCount());
    }

    const Tile& source() { return board().tile(board().sourceColumn(), board().sourceRow()); }
};

TEST_F(EngineGiveupTest, TheSourceIsSolvedAtOnceAndTheWalkSolvesEveryTile) {
    startGame(Mode::Hard);
    EngineGiveup& giveup = giveUp();
    // No frame has run since the G key, so the source was not set by a step of the walk.
    EXPECT_EQ(source().orientation(), source().solutionOrientation());
    reveal(giveup);
    EXPECT_TRUE(giveup.walkFinished());
    expectSolvedAndLive();
}

// A tile caught in the middle of a turn must not move on past its solution when the turn ends.
TEST_F(EngineGiveupTest, GivingUpDuringATurnStillSolvesEveryTile) {
    for (std::int64_t seconds = 2000; seconds < 2010; ++seconds) {
        headless_.clock->setSecondsNow(seconds);
        startGame(Mode::Hard);
        // The press lands five pixels inside the source's cell. No update follows before giving
        // up, so the turn is still under way when the reveal begins.
        click({source().column() * TileView::pixels + 5, source().row() * TileView::pixels + 5}, "Right");
        reveal(giveUp());
        expectSolvedAndLive();
    }
}

TEST_F(EngineGiveupTest, InExpertModeTheWalkFollowsLinksAcrossTheEdges) {
    // Several seeds, so that some solutions link tiles across the grid's edges.
    bool crossedAnEdge = false;
    for (std::int64_t seconds = 1000; seconds < 1010; ++seconds) {
        headless_.clock->setSecondsNow(seconds);
        startGame(Mode::Expert);
        reveal(giveUp());
        expectSolvedAndLive();
        // Only column 0 and row 0 are looked at: a link across an edge is open at both ends, so
        // the opposite edge would tell the same.
        for (std::int32_t index = 0; index < Board::size; ++index) {
            crossedAnEdge = crossedAnEdge || board().tile(0, index).isOpen(Tile::left) ||
                            board().tile(index, 0).isOpen(Tile::up);
        }
    }
    // Without a link across an edge in any of the ten levels, the test would have passed without
    // trying what it is for.
    EXPECT_TRUE(crossedAnEdge);
}

TEST_F(EngineGiveupTest, TheWalkTakesTwoStepsOnlyInFramesAfterMoreThanAHundredthOfASecond) {
    startGame(Mode::Normal);
    EngineGiveup& giveup = giveUp();
    // Frames of 0.004 s: only every third one gathers more than 0.01 s.
    int frames = 0;
    for (; frames < 100000 && !giveup.walkFinished(); ++frames) {
        update(0.004f);
    }
    // The frame count is all that is kept of the first run; its screen is not used from here on.
    startGame(Mode::Normal);
    EngineGiveup& fast = giveUp();
    int fastFrames = 0;
    for (; fastFrames < 100000 && !fast.walkFinished(); ++fastFrames) {
        update(0.02f);
    }
    // At 0.02 s every frame gathers enough for a walk frame. With 100 such frames, 297 to 303 slow
    // ones pass below; with 20 tiles, at least 40 fast ones are needed.
    EXPECT_TRUE(fast.walkFinished());
    // The same level takes the same number of walk frames; slow frames need three times as many.
    EXPECT_NEAR(frames, 3 * fastFrames, 3);
    // Each tile costs at least its four directions: two steps a frame.
    EXPECT_GE(fastFrames, 2 * board().tileCount());
}

TEST_F(EngineGiveupTest, GiveUpAgainRestartsFromTheSourceKeepingTurnedTiles) {
    startGame(Mode::Normal);
    EngineGiveup& giveup = giveUp();
    for (int frame = 0; frame < 30; ++frame) {
        update();
    }
    std::int32_t solvedBefore = 0;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board().tile(column, row);
            // The condition adds 0 or 1. Tiles that happened to start in their solution count too,
            // which does no harm as only the two totals are compared.
            solvedBefore += tile.kind() != TileKind::none && tile.orientation() == tile.solutionOrientation();
        }
    }
    // If the walk were over by now, starting it again would show nothing.
    ASSERT_FALSE(giveup.walkFinished());
    key("G");
    EngineGiveup& again = *top<EngineGiveup>();
    EXPECT_FALSE(again.walkFinished());
    std::int32_t solvedAfter = 0;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board().tile(column, row);
            solvedAfter += tile.kind() != TileKind::none && tile.orientation() == tile.solutionOrientation();
        }
    }
    // No frame lies between the two counts, so the new walk has had no chance to make up for a
    // tile turned back.
    EXPECT_EQ(solvedAfter, solvedBefore);
    reveal(again);
    expectSolvedAndLive();
}

TEST_F(EngineGiveupTest, CommandsOfTheGiveUpScreen) {
    Engine& engine = startGame(Mode::Easy);
    giveUp();
    const struct {
        const char* key;
        const char* text;
    } questions[] = {{"Escape", "menu"}, {"M", "menu"}, {"Q", "exit"}};
    for (const auto& q : questions) {
        key(q.key);
        ASSERT_NE(top<EngineConfirmation>(), nullptr) << q.key;
        EXPECT_EQ(top<EngineConfirmation>()->text(), q.text);
        // Takes the question off again, so that the next key reaches the give-up screen.
        engine.pop();
    }
    key("F1");
    EXPECT_NE(top<EngineHelp>(), nullptr);
    engine.pop();
    key("Tab");
    EXPECT_EQ(engine.screenCount(), 1u);
    reveal(*top<EngineGiveup>());
    ASSERT_TRUE(board().isSolved());
    key("Space");
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    // The live count is read after a frame on the new level, which must not still be fully lit
    // from the reveal.
    update();
    EXPECT_LT(board().liveCount(), board().tileCount());
    giveUp();
    engine.top().onAction("again");
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    giveUp();
    engine.top().onAction("giveup");
    EXPECT_NE(top<EngineGiveup>(), nullptr);
}

// Its buttons from the keyboard: the arrows and Return; Space stays a new level even with a
// button focused.
TEST_F(EngineGiveupTest, ReturnPressesTheFocusedButtonAndSpaceStaysANewLevel) {
    writeFile("data/EngineGiveup.lay",
              "<Window>\n<Button rect=\"500 300 80 30\" action=\"hint\"/>\n</Window>\n");
    Engine& engine = startGame(Mode::Easy);
    giveUp();
    // The arrow focuses the only button; if Space pressed it, the help would open instead of a new
    // level.
    key("DownArrow");
    key("Space");
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    giveUp();
    // This is a new give-up screen, so the button has to be focused again before Return can press
    // it.
    key("UpArrow");
    key("Return");
    EXPECT_NE(top<EngineHelp>(), nullptr);
    EXPECT_EQ(engine.screenCount(), 2u);
}

} // namespace
