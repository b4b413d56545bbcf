/*
 * Plays levels by clicks, keys and button actions and checks what they leave behind: orientations,
 * locks, the count of rotations, the clock, the history of turns and the screen on top. A press
 * only starts a turn, so update(turnFrame) has to run before an orientation is compared or the
 * same tile is turned again. Orientations count from 0 to 3 and wrap round; a left press is
 * written as + 3 modulo 4, which is one down without going negative. Cells and tiles are looked up
 * again after a new level, since its tiles lie elsewhere.
 */
#include "game/EngineBlossom.h"
#include "game/EngineConfirmation.h"
#include "game/EngineFixture.h"
#include "game/EngineGiveup.h"
#include "game/EngineHelp.h"
#include "game/EnginePause.h"
#include "game/TileView.h"
#include "input/InputDispatcher.h"
#include <cstring>
#include <vector>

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
        // Callers pass the result on unchecked, so they rely on a level that holds at least one
        // tile.
        return {-1, -1};
    }
    // The counterpart of firstTile(): the first cell without a tile in the same order, or {-1, -1}
    // on a full grid.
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
    // From 0 the left press gives 3, from 2 it gives 1.
    EXPECT_EQ(tile.orientation(), (start + 3) % 4);
    click(centreOf(cell.column, cell.row), "Right");
    update(turnFrame);
    click(centreOf(cell.column, cell.row), "Middle");
    update(turnFrame);
    // One down and two up leave the tile one above its start, and all three presses count.
    EXPECT_EQ(tile.orientation(), (start + 1) % 4);
    EXPECT_EQ(board().rotationsMade(), 3);
}

TEST_F(EnginePlayingTest, EveryPressOnATileCountsButATurningTileTurnsOnce) {
    startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    Tile& tile = board().tile(cell.column, cell.row);
    const std::int32_t start = tile.orientation();
    click(centreOf(cell.column, cell.row));
    // Comes in the middle of the first turn: it is counted but must not be stored up as a second
    // turn. The second update below gives such a turn time to show itself.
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
    // The board covers pixels 0 to 479 both ways, 15 cells of 32, so 480 is the first coordinate
    // beyond it. The negative points lie more than a cell outside.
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
            // 479 / 32 is 14, the last column. One tile is enough, so the test returns after the
            // first it finds and fails if the column is empty.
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
    // The speed is a static member, shared by all tiles and outliving a level, so the count of
    // steps has to begin from a known value.
    Tile::rotationSpeed = 1.0f;
    for (int step = 0; step < 20; ++step) {
        key("Greater");
    }
    // Twenty steps of about 0.1 lead from 1 to 3. The comparison is exact on purpose: the value
    // carries the rounding of twenty additions in float, so working the speed out from a step
    // count would fail here although the message reads the same.
    EXPECT_EQ(Tile::rotationSpeed, 2.9999993f);
    EXPECT_EQ(game().message(), "ROTATION SPEED: 3");
    for (int step = 0; step < 30; ++step) {
        key("Greater");
    }
    // Thirty steps from 3 would come to 6, but the speed stays at about 5.1, which it reaches
    // after twenty-one. The remaining presses change nothing.
    EXPECT_EQ(Tile::rotationSpeed, 5.0999975f);
    EXPECT_EQ(game().message(), "ROTATION SPEED: 5.1");
    Tile::rotationSpeed = 1.0f;
    for (int step = 0; step < 12; ++step) {
        key("Less");
    }
    // Twelve steps down from 1 would pass below zero; the speed stays at about 0.3 after seven.
    EXPECT_EQ(Tile::rotationSpeed, 0.29999992f);
    EXPECT_EQ(game().message(), "ROTATION SPEED: 0.3");
    EXPECT_TRUE(game().messageShown());
}

TEST_F(EnginePlayingTest, KeysOpenTheOverlaysOrReplaceTheScreen) {
    Engine& engine = startGame(Mode::Easy);
    key("Escape");
    ASSERT_NE(top<EngineConfirmation>(), nullptr);
    EXPECT_EQ(top<EngineConfirmation>()->text(), "menu");
    // Each overlay is taken off before the next key, which would otherwise go to the overlay and
    // not to the level.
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
    // No arrow has been pressed, so there is no cursor and X has no tile to turn.
    key("X");
    EXPECT_EQ(engine.screenCount(), 1u);
    key("G");
    // Giving up replaces the level's screen, while the questions and the help lie over it and
    // raise the count to 2.
    EXPECT_EQ(engine.screenCount(), 1u);
    EXPECT_NE(top<EngineGiveup>(), nullptr);
}

TEST_F(EnginePlayingTest, SpaceBuildsANewLevelOnANewScreenAndAgainKeepsTheScreen) {
    Engine& engine = startGame(Mode::Easy);
    const Board::Cell cell = firstTile();
    click(centreOf(cell.column, cell.row));
    // Lets the clock run and the press count, so that both have something to be reset from.
    update(2.0f);
    EngineScreen* first = &engine.top();
    first->onAction("again");
    EXPECT_EQ(&engine.top(), first);
    EXPECT_EQ(board().rotationsMade(), 0);
    EXPECT_EQ(board().elapsed(), 0.0f);
    // The level is a new one, so its first tile has to be looked for again.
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
    // No frame has run since the click, so the tile is still turning when the new level takes over
    // the board.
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
        // The unknown action opens nothing, and popping then would take away the level's own
        // screen.
        if (engine.screenCount() == 2) {
            engine.pop();
        }
    }
    // Comes last because it replaces the playing screen that the other actions need.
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
                // The source is left out here so that it is not chosen as the last tile; it gets
                // its solution after the loop.
                continue;
            }
            // The last tile must be wrong in just one way that a single press mends. A cross looks
            // alike in all orientations and a straight tile in every second one, so they are
            // passed over.
            if (last.column < 0 && tile.kind() != TileKind::cross && tile.kind() != TileKind::straight) {
                last = {column, row};
                // One above the solution, so the left press below brings it home: for a solution
                // of 3 it is set to 0, and 0 + 3 gives 3 again.
                tile.setOrientation((tile.solutionOrientation() + 1) % 4);
            } else {
                tile.setOrientation(tile.solutionOrientation());
            }
        }
    }
    Tile& source = board().tile(board().sourceColumn(), board().sourceRow());
    source.setOrientation(source.solutionOrientation());
    ASSERT_GE(last.column, 0);
    // With one tile still wrong the level goes on and the clock runs, which gives the time that
    // must not change in the last frame.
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
    // The level's screen stays in the stack under the question, so the pointer remains good until
    // the end of the test.
    EngineScreen* playing = &engine.top();
    const float elapsed = board().elapsed();
    const std::int32_t rotations = board().rotationsMade();
    const std::int32_t bonus = board().layoutBonus();
    const std::int32_t orientation = board().tile(cell.column, cell.row).orientation();
    key("M");
    // Ten seconds that go to the question alone; the level's clock must not see them.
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

// Adds what playing by keyboard needs: keys sent to the dispatcher with their modifiers, and help
// in moving and reading the cursor that frames a tile.
class KeyboardPlayTest : public EnginePlayingTest {
protected:
    // Shift stays down until this is called again with false, so clicks in between are made with
    // it held. Every shift(true) needs its shift(false), or later input is taken as shifted.
    void shift(bool held) { InputDispatcher::instance().keyEvent(16, held, {.shift = held}); }
    // A key pressed and let go as the platform reports it, with the modifiers held and let go
    // around it.
    void press(int code, KeyModifiers held = {}) {
        InputDispatcher& input = InputDispatcher::instance();
        if (held.shift) {
            input.keyEvent(shiftKey, true, held);
        }
        if (held.control) {
            input.keyEvent(controlKey, true, held);
        }
        input.keyEvent(code, true, held);
        input.keyEvent(code, false, held);
        // The modifiers go up in the reverse order. The event for Control still reports Shift if
        // that is held, and the one for Shift reports nothing held.
        if (held.control) {
            input.keyEvent(controlKey, false, {.shift = held.shift});
        }
        if (held.shift) {
            input.keyEvent(shiftKey, false, {});
        }
    }
    // The first tiles of the board, row by row.
    std::vector<Board::Cell> tiles(std::size_t count) {
        std::vector<Board::Cell> found;
        for (std::int32_t row = 0; row < Board::size && found.size() < count; ++row) {
            for (std::int32_t column = 0; column < Board::size && found.size() < count; ++column) {
                if (board().tile(column, row).kind() != TileKind::none) {
                    found.push_back({column, row});
                }
            }
        }
        // Holds fewer cells than asked for if the board runs out of tiles, so a caller that
        // indexes the result depends on the level being large enough.
        return found;
    }
    // The first arrow only brings up a hidden cursor, at the source; if one is shown already it
    // moves a cell, which the loop makes good. Columns are settled before rows: from (7, 7) to (9,
    // 6) the keys are right, right, up. The playing screen has to stay on top, and the loop ends
    // only when the cell is reached.
    void walkCursorTo(Board::Cell cell) {
        key("UpArrow");
        while (cursor().column != cell.column || cursor().row != cell.row) {
            const Board::Cell at = cursor();
            key(at.column < cell.column   ? "RightArrow"
                : at.column > cell.column ? "LeftArrow"
                : at.row < cell.row       ? "DownArrow"
                                          : "UpArrow");
        }
    }
    static constexpr int shiftKey = 16;
    static constexpr int controlKey = 17;
    Board::Cell cursor() {
        const auto at = top<EnginePlaying>()->keyboardCursor();
        // A hidden cursor becomes {-1, -1}, which matches no cell of the board.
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
    // With Shift held the click locks the tile instead of turning it.
    shift(true);
    click(centreOf(cell.column, cell.row));
    shift(false);
    ASSERT_TRUE(tile.locked());
    for (const char* button : {"Left", "Right", "Middle"}) {
        click(centreOf(cell.column, cell.row), button);
        // A frame after each press gives a turn time to finish, so one that slipped through would
        // show in the orientation.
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
    // Both pairs of turning keys are tried with the cursor on the locked tile.
    for (const char* turnKey : {"X", "Return", "Z", "BackSpace"}) {
        key(turnKey);
        update(turnFrame);
    }
    EXPECT_EQ(tile.orientation(), start);
    // Covers the locking click as well as the presses and keys that the lock turned away.
    EXPECT_EQ(board().rotationsMade(), 0);
    key("L");
    EXPECT_FALSE(tile.locked());
    // Locks the tile once more, so that giving up has a lock to end.
    key("L");
    EXPECT_TRUE(tile.locked());
    key("G");
    EXPECT_FALSE(tile.locked()) << "giving up ends the level's locks";
    key("Space");
    // Puts a lock on the level that Space has just built, so the next Space has one to clear. The
    // whole board is searched afterwards, as the lock must not turn up in another cell either.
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
        // The first arrow shows the cursor at the source without moving it.
        key("LeftArrow");
        ASSERT_EQ(cursor().column, board().sourceColumn());
        ASSERT_EQ(cursor().row, board().sourceRow());
        // Seventeen steps each way are more than the board is wide, so they reach the edge from
        // any starting cell.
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
            // Board::size is added to keep the remainder from going negative: from row 7 the
            // cursor ends at 5, from row 1 at 14.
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
    // X and Z cancel out in the orientation, but each of them counts.
    EXPECT_EQ(board().rotationsMade(), 2);
    // The pointer moves to a place beyond the board, and that is enough to hide the cursor.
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
    // In a level Space would build a new one; here it has to be used up by ending the pause.
    key("Space");
    ASSERT_NE(top<EnginePlaying>(), nullptr) << "the key only ends the pause";
    EXPECT_EQ(engine().screenCount(), 1u);
    // Losing the window's focus has to pause just as the P key does.
    game().focusLost();
    ASSERT_NE(top<EnginePause>(), nullptr);
    update(20.0f);
    EXPECT_EQ(board().elapsed(), played);
    // Lies beyond the board, so ending the pause by a click needs no tile under it.
    click({700, 10});
    ASSERT_NE(top<EnginePlaying>(), nullptr);
    update(1.0f);
    EXPECT_FLOAT_EQ(board().elapsed(), played + 1.0f);
    key("F1");
    // The help is on top and already holds the clock, so no pause is laid over it.
    game().focusLost();
    EXPECT_NE(top<EngineHelp>(), nullptr) << "only the level itself pauses";
}

// U and Ctrl+Z walk back through the level's turns, Shift+U and Ctrl+Y forward again, and every
// step is a rotation, as a press is. A turn of a locked tile is passed over, counting nothing,
// and is there to undo once the tile is unlocked; a new turn drops what could be redone.
TEST_F(KeyboardPlayTest, UndoAndRedoWalkTheTurnsAndEachCountsAsATurn) {
    startGame(Mode::Easy);
    const std::vector<Board::Cell> cells = tiles(2);
    ASSERT_EQ(cells.size(), 2u);
    Tile& a = board().tile(cells[0].column, cells[0].row);
    Tile& b = board().tile(cells[1].column, cells[1].row);
    const std::int32_t aStart = a.orientation();
    const std::int32_t bStart = b.orientation();
    // Captures the tiles by reference, so each call reads them as they stand at that moment.
    const auto orientations = [&] { return std::pair{a.orientation(), b.orientation()}; };
    click(centreOf(cells[0].column, cells[0].row), "Left");
    update(turnFrame);
    click(centreOf(cells[1].column, cells[1].row), "Right");
    update(turnFrame);
    // One key with its modifiers, the orientations of both tiles after it, and the total of
    // rotations so far, in which the two clicks above are the first 2.
    struct Step {
        int code;
        KeyModifiers held;
        std::pair<std::int32_t, std::int32_t> after;
        std::int32_t rotations;
    };
    // The latest turn is undone first: b goes back, then a, bringing the total to 4. Redoing
    // starts with the one undone last, so a turns before b and the total reaches 6. A key that
    // finds nothing to do leaves the total alone.
    const Step steps[] = {
        {'U', {}, {(aStart + 3) % 4, bStart}, 3},
        {'Z', {.control = true}, {aStart, bStart}, 4},
        {'U', {}, {aStart, bStart}, 4}, // nothing left to undo
        {'U', {.shift = true}, {(aStart + 3) % 4, bStart}, 5},
        {'Y', {.control = true}, {(aStart + 3) % 4, (bStart + 1) % 4}, 6},
        {'Y', {.control = true}, {(aStart + 3) % 4, (bStart + 1) % 4}, 6}, // nothing left to redo
    };
    for (const Step& step : steps) {
        press(step.code, step.held);
        update(turnFrame);
        EXPECT_EQ(orientations(), step.after) << char(step.code) << " " << step.rotations;
        EXPECT_EQ(board().rotationsMade(), step.rotations) << char(step.code);
    }

    // b locked: undo passes over its turn and takes a's; with only b's left it does nothing.
    shift(true);
    click(centreOf(cells[1].column, cells[1].row));
    shift(false);
    ASSERT_TRUE(b.locked());
    // The first U skips b and undoes a, the seventh rotation. The second finds only the turn of
    // the locked tile and must neither turn nor count.
    for (int press = 0; press < 2; ++press) {
        key("U");
        update(turnFrame);
    }
    EXPECT_EQ(orientations(), std::pair(aStart, (bStart + 1) % 4));
    EXPECT_EQ(board().rotationsMade(), 7);
    shift(true);
    // A second click with Shift unlocks b again, and its skipped turn is still in the history.
    click(centreOf(cells[1].column, cells[1].row));
    shift(false);
    key("U");
    update(turnFrame);
    EXPECT_EQ(orientations(), std::pair(aStart, bStart)) << "unlocked, its turn is undone";
    EXPECT_EQ(board().rotationsMade(), 8);

    // A new turn: nothing is left to redo.
    click(centreOf(cells[0].column, cells[0].row), "Right");
    update(turnFrame);
    // Both undone turns could have been redone until the click above. If the redo still worked, a
    // or b would move and the total would pass 9.
    press('U', {.shift = true});
    update(turnFrame);
    EXPECT_EQ(orientations(), std::pair((aStart + 1) % 4, bStart));
    EXPECT_EQ(board().rotationsMade(), 9);
}

// With Ctrl held, Z undoes and nothing else: the framed tile is not turned, R asks nothing and L
// locks nothing.
TEST_F(KeyboardPlayTest, CtrlHeldLeavesThePlainKeysActionsOut) {
    startGame(Mode::Easy);
    const std::vector<Board::Cell> cells = tiles(2);
    Tile& a = board().tile(cells[0].column, cells[0].row);
    Tile& b = board().tile(cells[1].column, cells[1].row);
    const std::int32_t aStart = a.orientation();
    const std::int32_t bStart = b.orientation();
    click(centreOf(cells[0].column, cells[0].row), "Right");
    update(turnFrame);
    // Puts the cursor on b, the tile that plain Z and X would turn and plain L would lock. Walking
    // there costs no rotation.
    walkCursorTo(cells[1]);
    for (int code : {int{'Z'}, int{'R'}, int{'L'}, int{'X'}}) {
        press(code, {.control = true});
        update(turnFrame);
    }
    EXPECT_EQ(a.orientation(), aStart) << "Ctrl+Z undid the last turn";
    EXPECT_EQ(b.orientation(), bStart) << "the framed tile was not turned";
    EXPECT_FALSE(b.locked());
    EXPECT_NE(top<EnginePlaying>(), nullptr) << "no question was asked";
    // The click and the undo; the other three keys added nothing.
    EXPECT_EQ(board().rotationsMade(), 2);
}

// R asks first; declined, nothing changed. Confirmed, every tile is back where the level started
// it, at rest and unlocked, with no turn left to undo, and the clock and the count go on as they
// were.
TEST_F(KeyboardPlayTest, RestartAsksThenTurnsEveryTileBackAndKeepsClockAndCount) {
    Engine& engine = startGame(Mode::Easy);
    std::vector<std::int32_t> start;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            // Taken before the first press, with empty cells included, so that the whole grid can
            // be compared by position.
            start.push_back(board().tile(column, row).orientation());
        }
    }
    const std::vector<Board::Cell> cells = tiles(3);
    for (const Board::Cell& cell : cells) {
        click(centreOf(cell.column, cell.row), "Right");
        update(turnFrame);
    }
    // Gives the restart a lock to remove, on a tile that it also has to turn back.
    board().tile(cells[1].column, cells[1].row).setLocked(true);
    update(1.5f);
    const auto orientations = [&] {
        std::vector<std::int32_t> now;
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                // The starting values were read with orientation() while nothing had been turned,
                // so the two lists can be compared.
                now.push_back(board().tile(column, row).orientationAtRest());
            }
        }
        return now;
    };
    const std::vector<std::int32_t> played = orientations();
    const float elapsed = board().elapsed();
    const std::int32_t rotations = board().rotationsMade();
    // If the turns had left the board as it was, the checks after the restart would prove nothing.
    ASSERT_NE(played, start);

    key("R");
    auto* question = top<EngineConfirmation>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), "restart");
    // Declining closes the question, so the pointer to it is not used after this.
    question->onAction("no");
    EXPECT_EQ(engine.screenCount(), 1u);
    EXPECT_EQ(orientations(), played);

    // This one is still in its turn when the level starts over.
    click(centreOf(cells[2].column, cells[2].row), "Right");
    // No frame has run since the click, so the restart meets a tile in the middle of its turn and
    // must bring that one back too.
    key("R");
    top<EngineConfirmation>()->onAction("yes");
    ASSERT_EQ(engine.screenCount(), 1u);
    ASSERT_NE(top<EnginePlaying>(), nullptr);
    update(turnFrame);
    EXPECT_EQ(orientations(), start);
    EXPECT_FALSE(board().tile(cells[1].column, cells[1].row).locked());
    // One frame has run on the level since the time was noted, and the restart itself neither
    // resets nor adds to the clock.
    EXPECT_EQ(board().elapsed(), elapsed + turnFrame);
    // The one more is the click made just before the restart; turning the tiles back is free.
    EXPECT_EQ(board().rotationsMade(), rotations + 1);
    key("U");
    update(turnFrame);
    EXPECT_EQ(orientations(), start) << "no turn is left to undo";
    EXPECT_EQ(board().rotationsMade(), rotations + 1);
}

// Undoing a wrong turn costs what turning it back by a click costs: the level scores the same.
TEST_F(EnginePlayingTest, ALevelSolvedWithUndosScoresAsTheSameTurnsByClicks) {
    // Makes one wrong turn, takes it back by a click (null) or by the given key, solves the level
    // and returns the count and the three bonuses. The results compare only if each call gets the
    // same level, so the clock must not be moved between them.
    const auto play = [&](const char* back) {
        startGame(Mode::Easy);
        const Board::Cell cell = firstTile();
        const std::int32_t start = board().tile(cell.column, cell.row).orientation();
        click(centreOf(cell.column, cell.row), "Right");
        update(turnFrame);
        if (back == nullptr) {
            click(centreOf(cell.column, cell.row), "Left");
        } else {
            key(back);
        }
        update(turnFrame);
        EXPECT_EQ(board().tile(cell.column, cell.row).orientation(), start) << (back ? back : "click");
        solveByClicks();
        const EngineBlossom* blossom = top<EngineBlossom>();
        // An empty result means that solving did not lead to the tally.
        return blossom ? std::vector{board().rotationsMade(), blossom->layoutBonus(),
                                     blossom->rotationBonus(), blossom->timeBonus()}
                       : std::vector<std::int32_t>{};
    };
    const std::vector<std::int32_t> byClicks = play(nullptr);
    // Two plays that both failed to reach the tally would compare equal, so the first must have a
    // result.
    ASSERT_FALSE(byClicks.empty());
    EXPECT_EQ(play("U"), byClicks);
    EXPECT_EQ(play("Ctrl+Z"), byClicks);
}

// The history belongs to the level: a new level, giving up and solving end it.
TEST_F(EnginePlayingTest, TheTurnsOfALevelEndWithIt) {
    // A failed ASSERT leaves only this lambda and not the test, so the checks after the call still
    // run.
    const auto turnOnce = [&] {
        const Board::Cell cell = firstTile();
        click(centreOf(cell.column, cell.row), "Right");
        update(turnFrame);
        ASSERT_FALSE(board().history().made().empty());
    };
    for (const char* ending : {"Space", "G"}) {
        // A fresh game each time, since G leaves the give-up screen on top, where clicks no longer
        // turn tiles for the player.
        startGame(Mode::Easy);
        turnOnce();
        key(ending);
        EXPECT_TRUE(board().history().made().empty()) << ending;
    }
    startGame(Mode::Easy);
    turnOnce();
    engine().top().onAction("again");
    EXPECT_TRUE(board().history().made().empty()) << "again";
    // A turn made and then undone fills the other half of the history, so that solving starts with
    // something to redo as well.
    turnOnce();
    key("U");
    update(turnFrame);
    ASSERT_FALSE(board().history().undone().empty());
    solveByClicks();
    ASSERT_NE(top<EngineBlossom>(), nullptr);
    // Both halves have to be empty: turns from the solving clicks must not be left to undo, nor
    // the earlier one to redo.
    EXPECT_TRUE(board().history().made().empty());
    EXPECT_TRUE(board().history().undone().empty());
}
