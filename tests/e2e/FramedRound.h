#pragma once
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "screens/MenuState.h"
#include <functional>
#include <gtest/gtest.h>

// An easy level started by a click and then played by the board's frame alone, whatever moves
// the frame and turns the framed tile (keys, a game controller).
class FramedRound : public testing::Test {
protected:
    enum class Move { Left, Up, Right, Down };

    template <typename Screen> Screen* topScreen() {
        GameState* game = driver_.screen<GameState>();
        return game ? dynamic_cast<Screen*>(&game->engine().top()) : nullptr;
    }
    void startEasy() {
        for (int frame = 0; frame < 1000 && !driver_.screen<MenuState>(); ++frame) {
            ASSERT_TRUE(driver_.step());
        }
        driver_.click(Point{343, 192});
        for (int frame = 0; frame < 10 && !driver_.screen<GameState>(); ++frame) {
            driver_.step();
        }
        ASSERT_NE(topScreen<EnginePlaying>(), nullptr);
    }
    // Quarter turns anticlockwise (lowering the orientation, as the scramble counts them) that
    // bring the tile to its solution, counting the positions that look the same.
    static std::int32_t anticlockwiseTurnsNeeded(const Tile& tile) {
        const std::int32_t period = tile.kind() == TileKind::cross      ? 1
                                    : tile.kind() == TileKind::straight ? 2
                                                                        : 4;
        return ((tile.orientation() - tile.solutionOrientation()) % period + period) % period;
    }
    // Each move and turn is one frame's input. The first move shows the frame on the source;
    // then it walks to each tile that needs turning and turns it there until the tally shows,
    // with the full rotation bonus.
    void solveByTheFrame(const std::function<void(Move)>& move,
                         const std::function<void()>& turnAnticlockwise) {
        Board& board = driver_.screen<GameState>()->engine().board();
        move(Move::Up);
        driver_.step();
        Board::Cell at{board.sourceColumn(), board.sourceRow()};
        ASSERT_EQ(topScreen<EnginePlaying>()->keyboardCursor()->column, at.column);
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                const Tile& tile = board.tile(column, row);
                const std::int32_t turns = tile.kind() == TileKind::none ? 0 : anticlockwiseTurnsNeeded(tile);
                if (turns == 0) {
                    continue;
                }
                while (at.column != column || at.row != row) {
                    move(at.column < column   ? Move::Right
                         : at.column > column ? Move::Left
                         : at.row < row       ? Move::Down
                                              : Move::Up);
                    driver_.step();
                    const auto cursor = topScreen<EnginePlaying>()->keyboardCursor();
                    ASSERT_TRUE(cursor.has_value());
                    at = *cursor;
                }
                for (std::int32_t turn = 0; turn < turns && topScreen<EnginePlaying>(); ++turn) {
                    turnAnticlockwise();
                    driver_.step();
                    driver_.steps(12);
                }
            }
        }
        for (int frame = 0; frame < 100 && !topScreen<EngineBlossom>(); ++frame) {
            driver_.step();
        }
        ASSERT_NE(topScreen<EngineBlossom>(), nullptr);
        EXPECT_EQ(board.rotationsMade(), board.minimalRotations());
        EXPECT_EQ(topScreen<EngineBlossom>()->rotationBonus(), 5000);
    }

    GameDriver driver_;
};
