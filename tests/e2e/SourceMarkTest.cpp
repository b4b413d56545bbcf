#include "2d/Surface.h"
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineGiveup.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "media/AnimationPlayer.h"
#include "screens/MenuState.h"
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int spaceKey = 32;

// Quarter turns the left button must make to bring a tile to its solution, counting the
// positions that look the same.
std::int32_t leftClicksNeeded(const Tile& tile) {
    const std::int32_t period = tile.kind() == TileKind::cross      ? 1
                                : tile.kind() == TileKind::straight ? 2
                                                                    : 4;
    return ((tile.orientation() - tile.solutionOrientation()) % period + period) % period;
}

Point centreOf(std::int32_t column, std::int32_t row) {
    return Point{column * TileView::pixels + TileView::pixels / 2,
                 row * TileView::pixels + TileView::pixels / 2};
}

// Out of the board and off every button, so the pointer covers no tile.
constexpr Point pointerAside{560, 470};

// The source in every mode, on the board as the player meets it (hardly lit), in its four
// orientations and halfway through a turn, on the board lit by the reveal and under the tally:
// the frame shows the source's mark at the source cell, pixel for pixel, upright. With
// GRIDBLOOM_FRAME_DIR set, each of these frames is kept for a look.
class SourceMark : public testing::TestWithParam<int> {
protected:
    Engine& startGame() {
        for (int frame = 0; frame < 1000 && !driver_.screen<MenuState>(); ++frame) {
            driver_.step();
        }
        // The menu's entries, one under the other from "EASY".
        driver_.click(Point{343, 192 + 48 * GetParam()});
        driver_.step();
        GameState* game = driver_.screen<GameState>();
        EXPECT_NE(game, nullptr);
        return game->engine();
    }

    std::string frameName(const std::string& what) const {
        static constexpr std::array<const char*, 4> modes = {"easy", "normal", "hard", "expert"};
        return std::string("e2e_source_") + modes[static_cast<std::size_t>(GetParam())] + "_" + what;
    }

    // The frame, kept as e2e_source_<mode>_<what>, shows the mark for the source's live flag.
    void expectTheMark(const Board& board, const std::string& what) {
        driver_.mouse(MouseEventKind::Move, pointerAside);
        driver_.step();
        driver_.saveFrame(frameName(what));
        const Tile& source = board.tile(board.sourceColumn(), board.sourceRow());
        AnimationPlayer mark(source.live() ? "source_mark_live" : "source_mark");
        const Surface* picture = mark.currentSurface();
        ASSERT_NE(picture, nullptr);
        int differing = 0;
        for (std::int32_t y = 0; y < picture->height(); ++y) {
            for (std::int32_t x = 0; x < picture->width(); ++x) {
                const Colour colour = picture->readPixel(x, y);
                if (colour == Colour{255, 0, 255}) {
                    continue;
                }
                const std::uint32_t expected =
                    (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
                const std::uint32_t shown =
                    driver_.display().pixel(TileView::pixels * board.sourceColumn() + x,
                                            TileView::pixels * board.sourceRow() + y) &
                    0xffffff;
                differing += shown == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << what << ": the source at " << board.sourceColumn() << ","
                                << board.sourceRow() << " is not marked";
    }

    // Clicks every tile towards its solution, round after round, until the tally takes over.
    void solveByClicks(Engine& engine) {
        Board& board = engine.board();
        for (int round = 0; round < 10 && dynamic_cast<EnginePlaying*>(&engine.top()); ++round) {
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    const Tile& tile = board.tile(column, row);
                    if (tile.kind() != TileKind::none && !tile.turning() && leftClicksNeeded(tile) > 0) {
                        driver_.click(centreOf(column, row));
                    }
                }
            }
            driver_.steps(15);
        }
    }

    GameDriver driver_;
};

} // namespace

TEST_P(SourceMark, TheSourceIsMarkedLitOrNotInEveryOrientationAndOnEveryScreen) {
    Engine& engine = startGame();
    Board& board = engine.board();
    ASSERT_EQ(static_cast<int>(engine.mode()), GetParam());
    driver_.steps(5);
    expectTheMark(board, "start");

    const Point source = centreOf(board.sourceColumn(), board.sourceRow());
    for (int turn = 0; turn < 4; ++turn) {
        driver_.click(source);
        driver_.steps(5);
        ASSERT_TRUE(board.tile(board.sourceColumn(), board.sourceRow()).turning());
        if (turn == 0) {
            expectTheMark(board, "turning");
        }
        driver_.steps(15);
        const Tile& tile = board.tile(board.sourceColumn(), board.sourceRow());
        ASSERT_FALSE(tile.turning());
        expectTheMark(board, "orientation" + std::to_string(tile.orientation()));
    }

    driver_.key('G');
    driver_.step();
    auto* reveal = dynamic_cast<EngineGiveup*>(&engine.top());
    ASSERT_NE(reveal, nullptr);
    for (int frame = 0; frame < 3000 && !reveal->walkFinished(); ++frame) {
        driver_.step();
    }
    driver_.steps(10);
    ASSERT_EQ(board.liveCount(), board.tileCount());
    expectTheMark(board, "lit");

    driver_.key(spaceKey);
    driver_.step();
    solveByClicks(engine);
    ASSERT_NE(dynamic_cast<EngineBlossom*>(&engine.top()), nullptr);
    // The tally's panel covers the top of the board, down into row 6, where a source may lie.
    if (board.sourceRow() > 6) {
        expectTheMark(board, "tally");
    } else {
        driver_.saveFrame(frameName("tally"));
    }
}

std::string modeName(const testing::TestParamInfo<int>& info) {
    static constexpr std::array<const char*, 4> names = {"Easy", "Normal", "Hard", "Expert"};
    return names[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SourceMark, testing::Values(0, 1, 2, 3), modeName);
