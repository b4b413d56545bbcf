#include "e2e/FramedRound.h"
#include "game/EngineConfirmation.h"
#include "game/EnginePause.h"
#include <gtest/gtest.h>

namespace {

class GamepadRound : public FramedRound {
protected:
    void plugIn() { driver_.headless().window->queueGamepadAdded(0, "Test Pad"); }
    void press(GamepadButton button) {
        driver_.pad(button);
        driver_.steps(12);
    }
};

} // namespace

// After the click that starts it, the level is played from a game controller alone: the d-pad
// walks the frame to each tile that needs turning, B turns it anticlockwise.
TEST_F(GamepadRound, AnEasyLevelIsSolvedFromTheGamepad) {
    plugIn();
    startEasy();
    solveByTheFrame(
        [this](Move move) {
            driver_.pad(move == Move::Left    ? GamepadButton::Left
                        : move == Move::Up    ? GamepadButton::Up
                        : move == Move::Right ? GamepadButton::Right
                                              : GamepadButton::Down);
        },
        [this] { driver_.pad(GamepadButton::B); });
}

// On the board the other buttons do what their keys do: A turns the framed tile clockwise, X
// locks it (a locked tile turns no more), Start pauses (and any button goes on), Back asks
// whether to go to the menu (and Back again stays). The log tells of the controller coming and
// going.
TEST_F(GamepadRound, TheButtonsActOnTheFramedTileAndTheLevel) {
    plugIn();
    startEasy();
    Board& board = driver_.screen<GameState>()->engine().board();
    press(GamepadButton::Right);
    const Board::Cell at = *topScreen<EnginePlaying>()->keyboardCursor();
    Tile& tile = board.tile(at.column, at.row);
    ASSERT_NE(tile.kind(), TileKind::none);
    const std::int32_t turned = (tile.orientation() + 1) % 4;
    const std::int32_t rotations = board.rotationsMade();
    press(GamepadButton::A);
    EXPECT_EQ(tile.orientation(), turned);
    EXPECT_EQ(board.rotationsMade(), rotations + 1);

    press(GamepadButton::X);
    EXPECT_TRUE(tile.locked());
    press(GamepadButton::B);
    EXPECT_EQ(tile.orientation(), turned);

    press(GamepadButton::Start);
    EXPECT_NE(topScreen<EnginePause>(), nullptr);
    press(GamepadButton::A);
    EXPECT_NE(topScreen<EnginePlaying>(), nullptr);

    press(GamepadButton::Back);
    EXPECT_NE(topScreen<EngineConfirmation>(), nullptr);
    press(GamepadButton::Back);
    EXPECT_NE(topScreen<EnginePlaying>(), nullptr);
    EXPECT_EQ(tile.orientation(), turned);

    driver_.headless().window->queueGamepadRemoved(0);
    driver_.step();
    driver_.shutdown();
    const std::string log = driver_.file("gamelog.log");
    EXPECT_NE(log.find("Game controller 0 connected: Test Pad"), std::string::npos) << log;
    EXPECT_NE(log.find("Game controller 0 disconnected"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
}
