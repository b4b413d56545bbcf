#include "e2e/FramedRound.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineConfirmation.h"
#include "game/EnginePause.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "screens/MenuState.h"
#include <gtest/gtest.h>

namespace {

constexpr int leftKey = 37;
constexpr int upKey = 38;
constexpr int rightKey = 39;
constexpr int downKey = 40;
constexpr int zKey = 'Z';
constexpr int pKey = 'P';
constexpr int rKey = 'R';
constexpr int yKey = 'Y';
constexpr int escapeKey = 27;

class KeyboardRound : public FramedRound {
protected:
    void press(int code) {
        driver_.key(code);
        driver_.step();
    }
};

} // namespace

// After the click that starts it, the level is played with the keyboard alone: the arrows walk
// the cursor to each tile that needs turning, Z turns it, and the tally follows with the full
// rotation bonus.
TEST_F(KeyboardRound, AnEasyLevelIsSolvedFromTheKeyboard) {
    startEasy();
    solveByTheFrame(
        [this](Move move) {
            driver_.key(move == Move::Left    ? leftKey
                        : move == Move::Up    ? upKey
                        : move == Move::Right ? rightKey
                                              : downKey);
        },
        [this] { driver_.key(zKey); });
}

// The paused screen shows none of the board: turning every tile under the pause changes not one
// pixel of it.
TEST_F(KeyboardRound, APausedLevelHidesItsBoard) {
    startEasy();
    press(pKey);
    ASSERT_NE(topScreen<EnginePause>(), nullptr);
    driver_.steps(2);
    const std::vector<std::uint32_t> paused = driver_.display().frame();
    Board& board = driver_.screen<GameState>()->engine().board();
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            Tile& tile = board.tile(column, row);
            tile.setOrientation(tile.orientation() + 1);
        }
    }
    board.reflood();
    driver_.steps(2);
    const std::vector<std::uint32_t> turned = driver_.display().frame();
    for (std::int32_t y = 0; y < Board::size * TileView::pixels; ++y) {
        for (std::int32_t x = 0; x < Board::size * TileView::pixels; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
            ASSERT_EQ(paused[at], turned[at]) << x << "," << y;
        }
    }
    driver_.saveFrame("e2e_paused");
}

// R asks before the level starts over: Escape declines and the board is as it was; Y confirms,
// and every tile is back where the level started it while the clock and the count go on.
TEST_F(KeyboardRound, RestartAsksFirstAndYConfirms) {
    startEasy();
    Board& board = driver_.screen<GameState>()->engine().board();
    const auto orientations = [&] {
        std::vector<std::int32_t> all;
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                all.push_back(board.tile(column, row).orientation());
            }
        }
        return all;
    };
    const std::vector<std::int32_t> start = orientations();
    press(upKey);
    press(zKey);
    driver_.steps(12);
    const std::vector<std::int32_t> played = orientations();
    ASSERT_NE(played, start);
    const std::int32_t rotations = board.rotationsMade();

    press(rKey);
    ASSERT_NE(topScreen<EngineConfirmation>(), nullptr);
    driver_.steps(2);
    driver_.saveFrame("e2e_restart_question");
    press(escapeKey);
    ASSERT_NE(topScreen<EnginePlaying>(), nullptr);
    EXPECT_EQ(orientations(), played);

    press(rKey);
    press(yKey);
    ASSERT_NE(topScreen<EnginePlaying>(), nullptr);
    const float elapsed = board.elapsed();
    driver_.steps(2);
    EXPECT_EQ(orientations(), start);
    EXPECT_EQ(board.rotationsMade(), rotations);
    EXPECT_GT(board.elapsed(), elapsed) << "the clock goes on";
}
