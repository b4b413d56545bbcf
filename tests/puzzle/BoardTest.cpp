/*
 * Tests the puzzle board without a window: level generation, flooding from the source, scoring,
 * and the history of turns. Generated levels are checked against rules recomputed here tile by
 * tile and against a separate reference generator given the same seed. The boards of a test draw
 * from the fixture's one random generator, so the seed has to be set right before generate() for a
 * level to be repeatable. Live marks and the live count follow from reflood(), which the tests
 * call after they change tiles and before they read either.
 */
#include "puzzle/Board.h"
#include "RecordingOwner.h"
#include "ReferenceLevel.h"
#include "base/Random.h"
#include "puzzle/SavedLevel.h"
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr Mode allModes[] = {Mode::Easy, Mode::Normal, Mode::Hard, Mode::Expert};

// Packs the open sides into one number, bit n for side n, so sides 0 and 2 open give 1 + 4 = 5.
// The reference level stores its sides in the same form, with 0 for an empty cell.
int sideMask(const Tile& tile) {
    int mask = 0;
    for (std::int32_t side = 0; side < 4; ++side) {
        mask |= tile.isOpen(side) ? 1 << side : 0;
    }
    return mask;
}

// The cells in which a mode grows its level, both ends included: 5 by 5 for easy, 11 by 11 for
// normal and the whole 15 by 15 grid for the other two.
bool insideWindow(Mode mode, std::int32_t column, std::int32_t row) {
    const std::int32_t low = mode == Mode::Easy ? 5 : (mode == Mode::Normal ? 2 : 0);
    const std::int32_t high = mode == Mode::Easy ? 9 : (mode == Mode::Normal ? 12 : 14);
    return column >= low && column <= high && row >= low && row <= high;
}

// Sets the orientations directly, without playing a turn. Tests that go on to read the live count
// call reflood() afterwards.
void solve(Board& board) {
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            Tile& tile = board.tile(column, row);
            tile.setOrientation(tile.solutionOrientation());
        }
    }
}

// Pairs of neighbouring tiles whose facing sides are both open; in expert mode pairs across an
// edge count as well.
int linkedPairs(const Board& board) {
    int pairs = 0;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            // Looking only right and down meets each pair once, from its left or upper tile;
            // looking at all four sides would count it twice.
            for (std::int32_t side : {Tile::right, Tile::down}) {
                const Board::Cell next = board.neighbour({column, row}, side);
                // The grid test has to come first, because a neighbour outside the grid has no
                // tile to read. (side + 2) % 4 is the opposite side, the one that faces back.
                if (Board::inGrid(next) && tile.isOpen(side) &&
                    board.tile(next.column, next.row).isOpen((side + 2) % 4)) {
                    ++pairs;
                }
            }
        }
    }
    return pairs;
}

// Quarter turns that bring every tile back to its solution, counted tile by tile.
int undoTurns(const Board& board) {
    int total = 0;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            // Adding 4 keeps the remainder from going negative: orientation 0 with solution 3
            // gives (0 - 3 + 4) % 4 = 1.
            const int turned = (tile.orientation() - tile.solutionOrientation() + 4) % 4;
            // A cross looks the same in each orientation and an empty cell has nothing to turn, so
            // neither adds to the sum.
            if (tile.kind() == TileKind::cross || tile.kind() == TileKind::none) {
                continue;
            }
            // A straight tile looks the same after a half turn, so 2 steps off counts 0 and 3
            // steps count 1. The other kinds count their full distance in one direction, up to 3.
            total += tile.kind() == TileKind::straight ? turned % 2 : turned;
        }
    }
    return total;
}

// What makes two levels equal: the tiles with both orientations, the source and the two totals.
// Live marks and the clock are left out.
struct Snapshot {
    std::vector<int> cells;
    std::int32_t sourceColumn, sourceRow, tileCount, minimalRotations;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Board& board) {
    Snapshot shot{{}, board.sourceColumn(), board.sourceRow(), board.tileCount(), board.minimalRotations()};
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            // Orientations run from 0 to 3, so each takes one decimal digit and different tiles
            // cannot share a number: kind 2, orientation 3 and solution 1 give 231.
            shot.cells.push_back(static_cast<int>(tile.kind()) * 100 + tile.orientation() * 10 +
                                 tile.solutionOrientation());
        }
    }
    return shot;
}

// Must run while the level is still scrambled, since it compares how far each tile is turned from
// its solution. A failed ASSERT leaves only this function; the calling test continues.
void expectLikeReference(const Board& board, const ReferenceLevel& reference) {
    ASSERT_EQ(board.sourceColumn(), reference.sourceColumn);
    ASSERT_EQ(board.sourceRow(), reference.sourceRow);
    ASSERT_EQ(board.tileCount(), reference.tileCount);
    ASSERT_EQ(board.minimalRotations(), reference.minimalRotations);
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            // The reference is indexed by row first, the board by column first.
            ASSERT_EQ(tile.kind() == TileKind::none, reference.sides[row][column] == 0)
                << column << "," << row;
            if (tile.kind() != TileKind::none) {
                ASSERT_EQ((tile.orientation() - tile.solutionOrientation() + 4) % 4,
                          reference.turns[row][column])
                    << column << "," << row;
            }
        }
    }
}

// The board on its own: no pictures, no files, no renderer.
class BoardTest : public ::testing::Test {
protected:
    // Boards go on using both after construction: seeding random later steers generate(), and
    // owner counts the music starts. They therefore have to outlive the boards, which base class
    // members and earlier declarations ensure.
    RecordingOwner owner;
    Random random;
};

} // namespace

// The generator's promises, over many seeds in every mode.
TEST_F(BoardTest, EveryGeneratedLevelIsASolvableTreeInsideItsWindow) {
    constexpr std::uint32_t seeds = 1000;
    for (Mode mode : allModes) {
        // One board serves all the seeds of a mode, so each generate() also has to clear away the
        // level before it.
        Board board(owner, mode, random);
        for (std::uint32_t seed = 1; seed <= seeds; ++seed) {
            random.seed(seed);
            board.generate();
            SCOPED_TRACE(testing::Message() << "mode " << modes::number(mode) << " seed " << seed);

            ASSERT_GT(board.tileCount(), Board::minimumTiles(mode));
            // 250 for each tile, so a level of 40 tiles has a budget of 10000.
            ASSERT_EQ(board.timeBudget(), 250 * board.tileCount());
            // Checked before solve(), which would bring the recomputed sum to zero.
            ASSERT_EQ(board.minimalRotations(), undoTurns(board));
            const Tile& source = board.tile(board.sourceColumn(), board.sourceRow());
            ASSERT_TRUE(source.live());
            ASSERT_NE(source.kind(), TileKind::none);

            int placed = 0;
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    if (board.tile(column, row).kind() == TileKind::none) {
                        continue;
                    }
                    ++placed;
                    // Distance in steps along rows and columns: 0 is the source itself, 1 its
                    // direct neighbours.
                    const int distance =
                        std::abs(column - board.sourceColumn()) + std::abs(row - board.sourceRow());
                    // Only the source and the neighbours it claims may lie outside the window.
                    ASSERT_TRUE(insideWindow(mode, column, row) || distance <= 1) << column << "," << row;
                }
            }
            ASSERT_EQ(placed, board.tileCount());

            solve(board);
            board.reflood();
            // With each tile in its solution the flood reaches the whole level, so the level is
            // connected.
            ASSERT_EQ(board.liveCount(), board.tileCount());
            ASSERT_TRUE(board.isSolved());
            // Connected tiles with one link fewer than tiles form a tree: 30 tiles need 29 links,
            // and a thirtieth would close a loop.
            ASSERT_EQ(linkedPairs(board), board.tileCount() - 1);
        }
    }
}

TEST_F(BoardTest, LevelsMatchThePlainGeneratorSeedForSeed) {
    for (Mode mode : allModes) {
        Board board(owner, mode, random);
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            random.seed(seed * 7919u);
            board.generate();
            // The reference gets the seed itself and the board takes it through the shared
            // generator, so the two agree only if both draw their numbers in the same order.
            ReferenceLevel reference(mode, seed * 7919u);
            reference.generate();
            SCOPED_TRACE(testing::Message() << "mode " << modes::number(mode) << " seed " << seed * 7919u);
            expectLikeReference(board, reference);
            // The scramble has been compared by now, so the tiles may be turned to their solutions
            // to compare the open sides.
            solve(board);
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    ASSERT_EQ(sideMask(board.tile(column, row)), reference.sides[row][column])
                        << column << "," << row;
                }
            }
        }
    }
}

TEST_F(BoardTest, SameSeedGivesTheSameLevel) {
    for (Mode mode : allModes) {
        Board first(owner, mode, random);
        Board second(owner, mode, random);
        // Both levels of one board are made before the seed is set again; alternating the boards
        // would give them different stretches of the same random sequence. The second level also
        // shows that the first one used up equally many numbers on both boards.
        random.seed(42);
        first.generate();
        first.generate();
        random.seed(42);
        second.generate();
        second.generate();
        EXPECT_EQ(snapshot(first), snapshot(second)) << "mode " << modes::number(mode);
    }
}

TEST_F(BoardTest, GenerateStartsTheMusicAndResetsTheCounters) {
    Board board(owner, Mode::Normal, random);
    random.seed(7);
    board.generate();
    // Puts something into each counter first, so that the zeros after the second generate() prove
    // a reset.
    board.countRotation();
    board.countRotation();
    board.advanceClock(12.0f);
    board.reflood();
    ASSERT_EQ(board.rotationsMade(), 2);
    board.generate();
    EXPECT_EQ(owner.musicStarts, 2);
    EXPECT_EQ(board.rotationsMade(), 0);
    // The source's live mark is set by generate(), but the count stays at zero until a flood has
    // run.
    EXPECT_EQ(board.liveCount(), 0);
    EXPECT_EQ(board.elapsed(), 0.0f);
    int live = 0;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            live += board.tile(column, row).live() ? 1 : 0;
        }
    }
    EXPECT_EQ(live, 1) << "only the source is live before the first flood";
}

TEST_F(BoardTest, ExpertGrowthUsesLinksAcrossTheEdges) {
    Board board(owner, Mode::Expert, random);
    int acrossEdges = 0;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        random.seed(seed);
        board.generate();
        solve(board);
        for (std::int32_t index = 0; index < Board::size; ++index) {
            // An open right side in the last column, or an open lower side in the last row, of a
            // solved level can lead only across the edge. The sum runs over 200 levels because a
            // single one need not contain such a link.
            acrossEdges += board.tile(14, index).isOpen(Tile::right) ? 1 : 0;
            acrossEdges += board.tile(index, 14).isOpen(Tile::down) ? 1 : 0;
        }
    }
    EXPECT_GT(acrossEdges, 0);
}

TEST_F(BoardTest, IsFreeFollowsTheModesWindow) {
    struct Case {
        Mode mode;
        std::int32_t column, row;
        bool free;
    };
    const Case cases[] = {
        {Mode::Easy, 5, 5, true},     {Mode::Easy, 9, 9, true},     {Mode::Easy, 4, 7, false},
        {Mode::Easy, 7, 10, false},   {Mode::Normal, 2, 12, true},  {Mode::Normal, 1, 7, false},
        {Mode::Normal, 13, 7, false}, {Mode::Hard, 0, 14, true},    {Mode::Hard, -1, 3, false},
        {Mode::Hard, 3, 15, false},   {Mode::Expert, -1, 15, true}, {Mode::Expert, 15, -1, true},
    };
    for (const Case& c : cases) {
        // No level has been generated on this board, so no cell is claimed and the window alone
        // decides. In expert mode -1 and 15 wrap round to 14 and 0, which is why those cells count
        // as free.
        Board board(owner, c.mode, random);
        EXPECT_EQ(board.isFree(c.column, c.row), c.free)
            << modes::number(c.mode) << ": " << c.column << "," << c.row;
    }
}

TEST_F(BoardTest, IsFreeIsFalseForClaimedCellsAndWrapsInExpert) {
    Board board(owner, Mode::Expert, random);
    random.seed(3);
    board.generate();
    const std::int32_t column = board.sourceColumn();
    const std::int32_t row = board.sourceRow();
    EXPECT_FALSE(board.isFree(column, row));
    // Fifteen off in either direction is the same cell after wrapping: a source at 7,4 is asked
    // for as -8,19 and still has to be found taken.
    EXPECT_FALSE(board.isFree(column - 15, row + 15));
}

// Hand-built layouts around the source of an emptied level.
class FloodTest : public BoardTest {
protected:
    // generate() is needed to place the source; emptying the tiles afterwards keeps its position,
    // from which reflood() starts. The fixed seed keeps that position the same from run to run.
    void SetUp() override {
        random.seed(11);
        board.generate();
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                board.tile(column, row).setKind(TileKind::none);
            }
        }
        c = board.sourceColumn();
        r = board.sourceRow();
    }
    // The tile at an offset from the source, negative dc to the left and negative dr upwards.
    // Offsets are not checked here, so layouts have to stay within the grid.
    Tile& at(std::int32_t dc, std::int32_t dr) { return board.tile(c + dc, r + dr); }

    Board board{owner, Mode::Hard, random};
    std::int32_t c = 0;
    std::int32_t r = 0;
};

// The arguments of setSides() are left, right, up and down. Of the four tiles round the source
// three are given a shape, and the flood counts the source itself, the left one and the lower one.
TEST_F(FloodTest, LinksNeedBothFacingSidesOpen) {
    at(0, 0).setSides(true, true, true, true);
    at(-1, 0).setSides(false, true, false, false); // end facing the source: linked
    at(1, 0).setSides(false, false, true, true);   // straight up-down: its left side is closed
    // Up (0, -1) stays empty.
    at(0, 1).setSides(false, false, true, false); // end facing up into the source: linked
    at(0, 2).setSides(false, false, true, false); // facing up into a closed side: not linked
    board.reflood();
    EXPECT_EQ(board.liveCount(), 3);
    EXPECT_TRUE(at(-1, 0).live());
    EXPECT_FALSE(at(1, 0).live());
    EXPECT_TRUE(at(0, 1).live());
    EXPECT_FALSE(at(0, 2).live());
}

TEST_F(FloodTest, TurningALinkAwayDropsWhatHungOnIt) {
    at(0, 0).setSides(true, true, false, false);
    // The bend is the only way to the tile below it, so turning it away must cut off both.
    at(-1, 0).setSides(false, true, false, true); // bent right-down, orientation 3
    at(-1, 1).setSides(false, false, true, false);
    at(1, 0).setSides(true, false, false, false);
    board.reflood();
    ASSERT_EQ(board.liveCount(), 4);

    at(-1, 0).rotate(true); // to orientation 0: open left and down, away from the source
    // The turn takes 0.25 s in all, played in two halves. Halfway through, the old link still
    // holds; after the second half only the source and the tile on its right are left.
    board.updateTiles(0.125f);
    board.reflood();
    ASSERT_EQ(board.liveCount(), 4) << "linked until the turn has played";
    board.updateTiles(0.125f);
    board.reflood();
    EXPECT_EQ(board.liveCount(), 2);
    EXPECT_FALSE(at(-1, 0).live());
    EXPECT_FALSE(at(-1, 1).live());
    EXPECT_TRUE(at(1, 0).live());
}

TEST_F(FloodTest, EdgesStopTheFloodExceptInExpertMode) {
    for (Mode mode : {Mode::Hard, Mode::Expert}) {
        Board edged(owner, mode, random);
        random.seed(5);
        edged.generate();
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                edged.tile(column, row).setKind(TileKind::none);
            }
        }
        edged.tile(0, 0).setSides(true, false, true, false);   // open left and up, across both edges
        edged.tile(14, 0).setSides(false, true, false, false); // faces (0, 0) across the left edge
        edged.tile(0, 14).setSides(false, false, false, true); // faces (0, 0) across the top edge
        // Clears the marks and the count of the generated level, so the floods below start from
        // zero.
        edged.reflood();
        ASSERT_EQ(edged.liveCount(), 0) << "the emptied source floods nothing";
        edged.flood(0, 0);
        // Across the edges 0,0 reaches 14,0 and 0,14, which makes 3 cells in expert mode; in hard
        // mode it stays alone.
        EXPECT_EQ(edged.liveCount(), mode == Mode::Expert ? 3 : 1) << "mode " << modes::number(mode);
        edged.flood(0, 0);
        EXPECT_EQ(edged.liveCount(), mode == Mode::Expert ? 3 : 1) << "a marked cell is not counted twice";
    }
}

TEST_F(FloodTest, ClockLowersTheLayoutBonusAndTheScoreStaysFinite) {
    random.seed(21);
    board.generate();
    EXPECT_EQ(board.layoutBonus(), board.timeBudget()) << "the bonus of a level not yet played";
    const LevelScore unplayed = board.score();
    // No time has passed, so a bonus that grows as the time shrinks needs a ceiling. A thousandth
    // of a second gives the same value below, and the total of the three parts stays within 32
    // bits.
    EXPECT_EQ(unplayed.timeBonus, 500000000);
    EXPECT_EQ(unplayed.total, board.timeBudget() + unplayed.rotationBonus + 500000000);
    board.advanceClock(0.001f);
    EXPECT_EQ(board.score().timeBonus, 500000000);

    // Starts the clock at zero again, so that exactly 1000 s are on it for the next checks.
    board.generate();
    board.advanceClock(1000.0f);
    // After 1000 s the bonus has fallen to 1/e of the budget with the fraction cut off: a budget
    // of 10000 leaves 3678.
    EXPECT_EQ(board.layoutBonus(), static_cast<std::int32_t>(board.timeBudget() * std::exp(-1.0)));
    EXPECT_EQ(board.score().timeBonus, 5000);
}

// A continued level brings the count of turns its file holds, which may be the largest a count
// takes: further turns leave it there rather than overflow.
TEST_F(BoardTest, TurnsPastTheLargestCountLeaveItThere) {
    Board board(owner, Mode::Easy, random);
    board.generate();
    // Taking the board's own saved level and changing just the count keeps the rest valid for
    // restore().
    SavedLevel level = board.saved();
    level.rotationsMade = std::numeric_limits<std::int32_t>::max() - 1;
    board.restore(level);
    board.countRotation();
    // The first call reaches the maximum, 2147483647; the second has to leave it there.
    board.countRotation();
    EXPECT_EQ(board.rotationsMade(), std::numeric_limits<std::int32_t>::max());
    // An overflow while the bonus is worked out from so large a count could show up as a negative
    // value.
    EXPECT_GE(board.score().rotationBonus, 0);
}

// Random play of turns, undos, redos, locks and restarts, in every mode: each undo or redo that
// turns a tile counts one turn, one that turns nothing counts nothing, the count never falls, a
// locked tile is never turned, and a restart puts every tile back where the level started it.
TEST_F(BoardTest, UndoRedoAndRestartNeverLowerTheCountNorTurnALockedTile) {
    // A fixed seed repeats the same choice of actions and cells with the same C library; the
    // levels come from the fixture's generator instead.
    std::srand(20270105);
    for (const Mode mode : allModes) {
        Board board(owner, mode, random);
        board.generate();
        std::vector<std::int32_t> start;
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                start.push_back(board.tile(column, row).orientation());
            }
        }
        // Turns may still be playing when two states are compared, so this reads the orientation
        // at rest and not the one of the moment.
        const auto atRest = [&] {
            std::vector<std::int32_t> now;
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    now.push_back(board.tile(column, row).orientationAtRest());
                }
            }
            return now;
        };
        const auto lockedTiles = [&] {
            std::vector<bool> locked;
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    locked.push_back(board.tile(column, row).locked());
                }
            }
            return locked;
        };
        int walked = 0;
        for (int action = 0; action < 3000; ++action) {
            // The state before the action, against which the checks after it are made. The locks
            // are taken here too, since a tile counts as locked if it was so when the step began.
            const std::vector<std::int32_t> before = atRest();
            const std::vector<bool> locked = lockedTiles();
            const std::int32_t count = board.rotationsMade();
            // Out of 20 picks, 6 turn a tile, 4 undo, 4 redo, 4 switch a lock and 1 lets the turns
            // finish. The last one restarts in a quarter of its cases, about once in 80 actions,
            // and otherwise lets the turns finish too.
            const int pick = std::rand() % 20;
            const Board::Cell cell{std::rand() % Board::size, std::rand() % Board::size};
            if (pick < 6) {
                // Even picks turn one way, odd ones the other. The cell may be empty or locked, so
                // refused turns are part of the play.
                board.turn(cell, pick % 2 == 0);
            } else if (pick < 14) {
                pick < 10 ? board.undo() : board.redo();
                const std::vector<std::int32_t> after = atRest();
                std::size_t changed = 0;
                for (std::size_t i = 0; i < after.size(); ++i) {
                    if (after[i] != before[i]) {
                        ++changed;
                        ASSERT_FALSE(locked[i]) << "a locked tile was turned";
                    }
                }
                ASSERT_LE(changed, 1u);
                // A step through the history turns one tile or none, and the count rises by just
                // that: an undo adds a turn and does not take one back.
                ASSERT_EQ(board.rotationsMade(), count + static_cast<std::int32_t>(changed));
                walked += static_cast<int>(changed);
            } else if (pick < 18) {
                Tile& tile = board.tile(cell.column, cell.row);
                // Switches the lock of a tile; an empty cell stays unlocked.
                tile.setLocked(tile.kind() != TileKind::none && !tile.locked());
            } else if (pick < 19 || std::rand() % 4 != 0) {
                // Twice the length of a quarter turn, ample for a turn under way to end.
                board.updateTurningTiles(Tile::quarterTurnSeconds * 2);
            } else {
                board.restart();
                // Locked tiles go back as well. The history is emptied in both directions, while
                // the count of turns made is kept.
                ASSERT_EQ(atRest(), start);
                ASSERT_EQ(board.rotationsMade(), count);
                ASSERT_TRUE(board.history().made().empty());
                ASSERT_TRUE(board.history().undone().empty());
            }
            ASSERT_GE(board.rotationsMade(), count);
            // Finishes the turns after about half of the actions, so the others are followed by an
            // action that can meet a tile still turning.
            if (std::rand() % 2 == 0) {
                board.updateTurningTiles(Tile::quarterTurnSeconds * 2);
            }
        }
        // Without steps that turned something, the checks on undo and redo would pass without
        // having tested anything.
        EXPECT_GT(walked, 100) << "the play walked the history";
    }
}
