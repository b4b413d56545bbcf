#pragma once
#include "game/EngineScreen.h"
#include "media/AnimationPlayer.h"
#include "puzzle/Board.h"
#include <optional>

// The screen on which the level is played: the board and the HUD, tile turns by mouse or by a
// keyboard cursor, locks, pausing, the clock, and the keys and buttons for a new level, help,
// giving up, the menu, quitting, the turn speed and the background. When every tile is connected
// it hands over to the end-of-level screen.
class EnginePlaying : public EngineScreen {
public:
    explicit EnginePlaying(Engine& engine);

    void draw() override;
    // Tiles advance, the board is flooded, then either the level is solved or the clock runs.
    void update(float dt) override;
    // Besides the game's command keys: the arrows move the keyboard cursor (shown from the first
    // arrow, starting at the source, until the mouse moves; it wraps around the edges in expert
    // and stops at them otherwise), "X" or "Return" turn the tile under it clockwise, "Z" or
    // "BackSpace" anticlockwise, "L" locks or unlocks the tile under it (or under the pointer),
    // "P" pauses; "U" or "Ctrl+Z" undoes the last turn, Shift+"U" or "Ctrl+Y" redoes it, "R" asks
    // to start the level over.
    void keyPressed(const std::string& key) override;
    // A press on the board turns the tile under it: the left button lowers the orientation, any
    // other raises it. Every press on an unlocked tile counts, even one the tile ignores. With
    // Shift held the left button locks or unlocks the tile instead, which counts nothing.
    void mousePressed(Point point, const std::string& button) override;
    void mouseMoved(Point point) override;
    void onAction(const std::string& action) override;
    // Leaving the window pauses the level.
    void focusLost() override;
    bool levelInPlay() const override { return true; }

    // Where the keyboard cursor stands while it is shown.
    std::optional<Board::Cell> keyboardCursor() const;

    // "ROTATION SPEED: " and the speed printed with "%g".
    static std::string speedMessage(float speed);

private:
    void showSpeed();
    void moveCursor(std::int32_t side);
    void toggleLock();
    // The cell under the pointer, if it is over the board.
    std::optional<Board::Cell> cellUnderPointer() const;

    AnimationPlayer cursorFrame_{"board_cursor"};
    Board::Cell cursor_{0, 0};
    bool cursorShown_ = false;
    bool cursorPlaced_ = false;
    std::optional<Point> pointer_;
};
