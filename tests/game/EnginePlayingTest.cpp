#include "game/EngineBlossom.h"
#include "game/EngineConfirmation.h"
#include "game/EngineFixture.h"
#include "game/EngineGiveup.h"
#include "game/EngineHelp.h"
#include "game/EnginePause.h"
#include "game/TileView.h"
#include "input/InputDispatcher.h"
#include <cstring>

namespace {

class EnginePlayingTest : public EngineFixture {
protected:
    // The first cell, row by row, holding a tile.
    Board::Cell firstTile() {
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                if (board().tile(column, row).kind() != TileKind::none) {
                    return {column, row};
                }
            }
        }
        return {-1, -1};
    }
    Board::Cell firstEmptyCell() {
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                if (board().tile(column, row).kind() == TileKind::none) {
                    return {column, row};
                }
            }
        }
        return {-1, -1};
    }
};

TEST_F(EnginePlayingTest, LeftPressLowersTheOrientationAndAnyOtherButtonRaisesIt) {
    startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    Tile& tile = board().tile(cell.column, cell.row);
    const std::int32_t start = tile.orientation();
    click(centreOf(cell.column, cell.row), "Left");
    update(turnFrame);
    EXPECT_EQ(tile.orientation(), (start + 3) % 4);
    click(centreOf(cell.column, cell.row), "Right");
    update(turnFrame);
    click(centreOf(cell.column, cell.row), "Middle");
    update(turnFrame);
    EXPECT_EQ(tile.orientation(), (start + 1) % 4);
    EXPECT_EQ(board().rotationsMade(), 3);
}

TEST_F(EnginePlayingTest, EveryPressOnATileCountsButATurningTileTurnsOnce) {
    startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    Tile& tile = board().tile(cell.column, cell.row);
    const std::int32_t start = tile.orientation();
    click(centreOf(cell.column, cell.row));
    click(centreOf(cell.column, cell.row));
    update(turnFrame);
    update(turnFrame);
    EXPECT_EQ(board().rotationsMade(), 2);
    EXPECT_EQ(tile.orientation(), (start + 3) % 4);
}

TEST_F(EnginePlayingTest, PressesOnEmptyCellsAndBeyondTheBoardCountNothing) {
    startGame(Mode::Easy);
    const Board::Cell empty = firstEmptyCell();
    click(centreOf(empty.column, empty.row));
    for (Point outside : {Point{480, 10}, Point{10, 480}, Point{600, 300}, Point{-40, 10}, Point{10, -40}}) {
        click(outside);
    }
    update();
    EXPECT_EQ(board().rotationsMade(), 0);
}

TEST_F(EnginePlayingTest, TheLastPixelColumnOfTheBoardIsColumnFourteen) {
    // Hard levels fill the whole grid, so the right edge holds tiles in most rows.
    startGame(Mode::Hard);
    for (std::int32_t row = 0; row < Board::size; ++row) {
        if (board().tile(14, row).kind() != TileKind::none) {
            const std::int32_t start = board().tile(14, row).orientation();
            click(Point{479, row * TileView::pixels + 5});
            update(turnFrame);
            EXPECT_EQ(board().tile(14, row).orientation(), (start + 3) % 4);
            EXPECT_EQ(board().rotationsMade(), 1);
            return;
        }
    }
    FAIL() << "no tile in column 14";
}

TEST_F(EnginePlayingTest, SpeedStepsInFloatsBetweenTheirBoundsAndAlwaysShowTheMessage) {
    startGame(Mode::Easy);
    Tile::rotationSpeed = 1.0f;
    for (int step = 0; step < 20; ++step) {
        key("Greater");
    }
    EXPECT_EQ(Tile::rotationSpeed, 2.9999993f);
    EXPECT_EQ(game().message(), "ROTATION SPEED: 3");
    for (int step = 0; step < 30; ++step) {
        key("Greater");
    }
    EXPECT_EQ(Tile::rotationSpeed, 5.0999975f);
    EXPECT_EQ(game().message(), "ROTATION SPEED: 5.1");
    Tile::rotationSpeed = 1.0f;
    for (int step = 0; step < 12; ++step) {
        key("Less");
    }
    EXPECT_EQ(Tile::rotationSpeed, 0.29999992f);
    EXPECT_EQ(game().message(), "ROTATION SPEED: 0.3");
    EXPECT_TRUE(game().messageShown());
}

TEST_F(EnginePlayingTest, KeysOpenTheOverlaysOrReplaceTheScreen) {
    Engine& engine = startGame(Mode::Easy);
    key("Escape");
    ASSERT_NE(top<EngineConfirmation>(), nullptr);
    EXPECT_EQ(top<EngineConfirmation>()->text(), "menu");
    engine.pop();
    key("M");
    EXPECT_EQ(top<EngineConfirmation>()->text(), "menu");
    engine.pop();
    key("Q");
    EXPECT_EQ(top<EngineConfirmation>()->text(), "exit");
    engine.pop();
    key("F1");
    EXPECT_NE(top<EngineHelp>(), nullptr);
    engine.pop();
    key("X");
    EXPECT_EQ(engine.screenCount(), 1u);
    key("G");
    EXPECT_EQ(engine.screenCount(), 1u);
    EXPECT_NE(top<EngineGiveup>(), nullptr);
}

TEST_F(EnginePlayingTest, SpaceBuildsANewLevelOnANewScreenAndAgainKeepsTheScreen) {
    Engine& engine = startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    click(centreOf(cell.column, cell.row));
    update(2.0f);
    EngineScreen* first = &engine.top();
    first->onAction("again");
    EXPECT_EQ(&engine.top(), first);
    EXPECT_EQ(board().rotationsMade(), 0);
    EXPECT_EQ(board().elapsed(), 0.0f);
    click(centreOf(firstTile().column, firstTile().row));
    update(2.0f);
    key("Space");
    EXPECT_EQ(engine.screenCount(), 1u);
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    EXPECT_EQ(board().rotationsMade(), 0);
    EXPECT_EQ(board().elapsed(), 0.0f);
}

TEST_F(EnginePlayingTest, AgainWhileATileTurnsLeavesEveryTileAtRest) {
    Engine& engine = startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    click(centreOf(cell.column, cell.row));
    engine.top().onAction("again");
    // A tile at rest takes a click; one still turning from the old level would ignore it.
    const Board::Cell next = firstTile();
    const std::int32_t start = board().tile(next.column, next.row).orientation();
    click(centreOf(next.column, next.row), "Right");
    update(turnFrame);
    EXPECT_EQ(board().tile(next.column, next.row).orientation(), (start + 1) % 4);
}

TEST_F(EnginePlayingTest, ActionsMatchTheKeys) {
    Engine& engine = startGame(Mode::Easy);
    const struct {
        const char* action;
        std::size_t screens;
    } cases[] = {{"menu", 2}, {"exit", 2}, {"hint", 2}, {"unknown", 1}};
    for (const auto& c : cases) {
        engine.top().onAction(c.action);
        EXPECT_EQ(engine.screenCount(), c.screens) << c.action;
        if (engine.screenCount() == 2) {
            engine.pop();
        }
    }
    engine.top().onAction("giveup");
    EXPECT_NE(top<EngineGiveup>(), nullptr);
}

TEST_F(EnginePlayingTest, SolvedIsSeenAfterTheLastTurnEndsAndThatFrameRunsNoClock) {
    startGame(Mode::Easy);
    // Every tile but one into its solution; the last one is turned by hand below.
    Board::Cell last{-1, -1};
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            Tile& tile = board().tile(column, row);
            if (tile.kind() == TileKind::none ||
                (column == board().sourceColumn() && row == board().sourceRow())) {
                continue;
            }
            if (last.column < 0 && tile.kind() != TileKind::cross && tile.kind() != TileKind::straight) {
                last = {column, row};
                tile.setOrientation((tile.solutionOrientation() + 1) % 4);
            } else {
                tile.setOrientation(tile.solutionOrientation());
            }
        }
    }
    Tile& source = board().tile(board().sourceColumn(), board().sourceRow());
    source.setOrientation(source.solutionOrientation());
    ASSERT_GE(last.column, 0);
    update(1.0f);
    ASSERT_NE(top<EnginePlaying>(), nullptr);
    const float elapsed = board().elapsed();
    click(centreOf(last.column, last.row));
    // The turn ends during this update's tile step; the flood after it finds the level solved.
    update(1.0f);
    EXPECT_NE(top<EngineBlossom>(), nullptr);
    EXPECT_EQ(board().elapsed(), elapsed);
    EXPECT_EQ(board().liveCount(), board().tileCount());
}

TEST_F(EnginePlayingTest, DecliningAConfirmationReturnsToTheSameBoard) {
    Engine& engine = startGame(Mode::Normal);
    const Board::Cell cell = firstTile();
    click(centreOf(cell.column, cell.row));
    update(3.0f);
    EngineScreen* playing = &engine.top();
    const float elapsed = board().elapsed();
    const std::int32_t rotations = board().rotationsMade();
    const std::int32_t bonus = board().layoutBonus();
    const std::int32_t orientation = board().tile(cell.column, cell.row).orientation();
    key("M");
    update(10.0f);
    engine.top().onAction("no");
    ASSERT_EQ(engine.screenCount(), 1u);
    EXPECT_EQ(&engine.top(), playing);
    EXPECT_EQ(board().elapsed(), elapsed);
    EXPECT_EQ(board().rotationsMade(), rotations);
    EXPECT_EQ(board().layoutBonus(), bonus);
    EXPECT_EQ(board().tile(cell.column, cell.row).orientation(), orientation);
}

} // namespace

namespace {

class KeyboardPlayTest : public EnginePlayingTest {
protected:
    void shift(bool held) { InputDispatcher::instance().keyEvent(16, held, {.shift = held}); }
    Board::Cell cursor() {
        const auto at = top<EnginePlaying>()->keyboardCursor();
        return at ? *at : Board::Cell{-1, -1};
    }
};

} // namespace

// A locked tile ignores every way of turning it, and locking costs no turn; the locks go with
// the level.
TEST_F(KeyboardPlayTest, ALockedTileIgnoresEveryTurnAndLockingIsFree) {
    startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    Tile& tile = board().tile(cell.column, cell.row);
    const std::int32_t start = tile.orientation();
    shift(true);
    click(centreOf(cell.column, cell.row));
    shift(false);
    ASSERT_TRUE(tile.locked());
    for (const char* button : {"Left", "Right", "Middle"}) {
        click(centreOf(cell.column, cell.row), button);
        update(turnFrame);
    }
    key("UpArrow");
    while (cursor().column != cell.column || cursor().row != cell.row) {
        const Board::Cell at = cursor();
        key(at.column < cell.column   ? "RightArrow"
            : at.column > cell.column ? "LeftArrow"
            : at.row < cell.row       ? "DownArrow"
                                      : "UpArrow");
    }
    for (const char* turnKey : {"X", "Return", "Z", "BackSpace"}) {
        key(turnKey);
        update(turnFrame);
    }
    EXPECT_EQ(tile.orientation(), start);
    EXPECT_EQ(board().rotationsMade(), 0);
    key("L");
    EXPECT_FALSE(tile.locked());
    key("L");
    EXPECT_TRUE(tile.locked());
    key("G");
    EXPECT_FALSE(tile.locked()) << "giving up ends the level's locks";
    key("Space");
    board().tile(cell.column, cell.row).setLocked(true);
    key("Space");
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            EXPECT_FALSE(board().tile(column, row).locked()) << "a new level starts unlocked";
        }
    }
}

// The cursor starts at the source, stops at the edges (wraps in expert), turns the tile under it
// as the mouse buttons do, and hides when the mouse moves.
TEST_F(KeyboardPlayTest, TheCursorMovesOverTheBoardAndTurnsTiles) {
    for (const Mode mode : {Mode::Hard, Mode::Expert}) {
        startGame(mode);
        EXPECT_FALSE(top<EnginePlaying>()->keyboardCursor());
        key("LeftArrow");
        ASSERT_EQ(cursor().column, board().sourceColumn());
        ASSERT_EQ(cursor().row, board().sourceRow());
        for (int step = 0; step < Board::size + 2; ++step) {
            key("LeftArrow");
            key("UpArrow");
        }
        if (mode == Mode::Hard) {
            EXPECT_EQ(cursor().column, 0);
            EXPECT_EQ(cursor().row, 0);
        } else {
            // Fifteen steps come round to the start: seventeen are two beyond it.
            EXPECT_EQ(cursor().column, (board().sourceColumn() - 2 + Board::size) % Board::size);
            EXPECT_EQ(cursor().row, (board().sourceRow() - 2 + Board::size) % Board::size);
        }
    }
    startGame(Mode::Easy);
    key("DownArrow");
    const Board::Cell at = cursor();
    Tile& tile = board().tile(at.column, at.row);
    const std::int32_t start = tile.orientation();
    key("X");
    update(turnFrame);
    EXPECT_EQ(tile.orientation(), (start + 1) % 4);
    key("Z");
    update(turnFrame);
    EXPECT_EQ(tile.orientation(), start);
    EXPECT_EQ(board().rotationsMade(), 2);
    game().mouseMoved({600, 400});
    EXPECT_FALSE(top<EnginePlaying>()->keyboardCursor());
    key("X");
    update(turnFrame);
    EXPECT_EQ(board().rotationsMade(), 2) << "a hidden cursor turns nothing";
}

// Paused, or left for another window, the level's clock stands and its board is hidden; any key
// or click goes on; the help and the questions work as before over a paused level's screen.
TEST_F(KeyboardPlayTest, PausingStopsTheClockAndHidesTheBoard) {
    startGame(Mode::Easy);
    update(1.0f);
    const float played = board().elapsed();
    key("P");
    ASSERT_NE(top<EnginePause>(), nullptr);
    update(20.0f);
    EXPECT_EQ(board().elapsed(), played);
    key("Space");
    ASSERT_NE(top<EnginePlaying>(), nullptr) << "the key only ends the pause";
    EXPECT_EQ(engine().screenCount(), 1u);
    game().focusLost();
    ASSERT_NE(top<EnginePause>(), nullptr);
    update(20.0f);
    EXPECT_EQ(board().elapsed(), played);
    click({700, 10});
    ASSERT_NE(top<EnginePlaying>(), nullptr);
    update(1.0f);
    EXPECT_FLOAT_EQ(board().elapsed(), played + 1.0f);
    key("F1");
    game().focusLost();
    EXPECT_NE(top<EngineHelp>(), nullptr) << "only the level itself pauses";
}
