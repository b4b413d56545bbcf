/*
 * Runs the level in play: each update moves the tiles, floods the board and tests for the solution
 * before any time is counted. Keys and clicks become turns and locks on the engine's board, or
 * commands the engine performs. The pointer and the keyboard cursor share the choice of cell:
 * moving the mouse hides the cursor, and an arrow key brings it back.
 */
#include "game/EnginePlaying.h"
#include "2d/Renderer.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "game/TileView.h"
#include "input/InputDispatcher.h"
#include "puzzle/RotationSpeed.h"
#include "puzzle/Tile.h"
#include <cstdio>

EnginePlaying::EnginePlaying(Engine& engine) : EngineScreen(engine, "EnginePlaying") {}

namespace {

// The side an arrow key moves the cursor to.
std::optional<std::int32_t> arrowSide(const std::string& key) {
    if (key == "LeftArrow") {
        return Tile::left;
    }
    if (key == "UpArrow") {
        return Tile::up;
    }
    if (key == "RightArrow") {
        return Tile::right;
    }
    if (key == "DownArrow") {
        return Tile::down;
    }
    return std::nullopt;
}

} // namespace

void EnginePlaying::draw() {
    engine().drawGrid();
    if (cursorShown_) {
        Renderer& renderer = Renderer::instance();
        // The cursor's picture is drawn at the origin, so the origin moves to the cell's corner
        // and must be restored before the HUD is drawn.
        renderer.shiftOrigin(cursor_.column * TileView::pixels, cursor_.row * TileView::pixels);
        cursorFrame_.draw();
        renderer.restoreOrigin();
    }
    engine().drawHud();
    layout().draw();
}

void EnginePlaying::update(float dt) {
    layout().update(dt);
    cursorFrame_.advance(dt);
    Board& board = engine().board();
    board.updateTiles(dt);
    // Follows the tile update, so a turn that ended in this frame already counts when the board is
    // tested below.
    board.reflood();
    if (board.isSolved()) {
        engine().levelSolved();
        // The frame that solves the level adds nothing to the clock.
        return;
    }
    // A minimised window stops only the clock; tiles already turning go on.
    if (!engine().game().windowMinimised()) {
        board.advanceClock(dt);
    }
}

void EnginePlaying::keyPressed(const std::string& key) {
    Engine& engine = this->engine();
    if (key == "Tab") {
        engine.toggleBackground();
    } else if (key == "Greater") {
        Tile::rotationSpeed = RotationSpeed::faster(Tile::rotationSpeed);
        showSpeed();
    } else if (key == "Less") {
        Tile::rotationSpeed = RotationSpeed::slower(Tile::rotationSpeed);
        showSpeed();
    } else if (key == "Ctrl+Z" || (key == "U" && !InputDispatcher::instance().shiftHeld())) {
        // Shift with "U" fails this test and falls through to the redo branch below, so the two
        // must keep their order.
        engine.board().undo();
    } else if (key == "Ctrl+Y" || key == "U") {
        engine.board().redo();
    } else if (key == "R") {
        engine.askToRestart();
    } else if (const auto command = Engine::commandForKey(key)) {
        engine.perform(*command);
    } else if (const auto side = arrowSide(key)) {
        moveCursor(*side);
    } else if (cursorShown_ && (key == "X" || key == "Return" || key == "Z" || key == "BackSpace")) {
        engine.board().turn(cursor_, key == "X" || key == "Return");
    } else if (key == "L") {
        toggleLock();
    } else if (key == "P") {
        engine.pause();
    }
}

// The first arrow only places the cursor on the source, and an arrow after the mouse has hidden it
// only shows it where it stood; in both cases the side is ignored. Later arrows move it, unless
// the neighbour lies outside the grid.
void EnginePlaying::moveCursor(std::int32_t side) {
    const Board& board = engine().board();
    if (!cursorPlaced_) {
        cursor_ = {board.sourceColumn(), board.sourceRow()};
        cursorPlaced_ = true;
    } else if (cursorShown_) {
        const Board::Cell next = board.neighbour(cursor_, side);
        if (Board::inGrid(next)) {
            cursor_ = next;
        }
    }
    cursorShown_ = true;
}

std::optional<Board::Cell> EnginePlaying::cellUnderPointer() const {
    // Negative points (a pointer just outside the window) would pick no cell of the grid.
    if (!pointer_ || pointer_->x < 0 || pointer_->y < 0 || pointer_->x >= Board::size * TileView::pixels ||
        pointer_->y >= Board::size * TileView::pixels) {
        return std::nullopt;
    }
    // Integer division drops the remainder, so x from 0 to one less than a tile's width gives
    // column 0. It also rounds toward zero: an x of -1 would give column 0 too, hence the test for
    // negatives above.
    return Board::Cell{pointer_->x / TileView::pixels, pointer_->y / TileView::pixels};
}

std::optional<Board::Cell> EnginePlaying::keyboardCursor() const {
    return cursorShown_ ? std::optional<Board::Cell>(cursor_) : std::nullopt;
}

void EnginePlaying::toggleLock() {
    const std::optional<Board::Cell> cell =
        cursorShown_ ? std::optional<Board::Cell>(cursor_) : cellUnderPointer();
    if (!cell) {
        return;
    }
    Tile& tile = engine().board().tile(cell->column, cell->row);
    // An empty cell has nothing to turn and takes no lock.
    if (tile.kind() != TileKind::none) {
        tile.setLocked(!tile.locked());
    }
}

void EnginePlaying::focusLost() {
    engine().pause();
}

void EnginePlaying::mouseMoved(Point point) {
    pointer_ = point;
    cursorShown_ = false;
    EngineScreen::mouseMoved(point);
}

void EnginePlaying::mousePressed(Point point, const std::string& button) {
    pointer_ = point;
    if (const std::optional<Board::Cell> cell = cellUnderPointer()) {
        if (button == "Left" && InputDispatcher::instance().shiftHeld()) {
            toggleLock();
        } else {
            engine().board().turn(*cell, button != "Left");
        }
    }
    layout().mousePressed(point, button);
}

void EnginePlaying::onAction(const std::string& action) {
    // The button's "again" keeps this screen and only rebuilds the board.
    if (action == "again") {
        engine().generate();
        cursorShown_ = false;
        // Forgets the old place as well, so the next arrow starts from the new board's source.
        cursorPlaced_ = false;
    } else {
        engine().perform(action);
    }
}

std::string EnginePlaying::speedMessage(float speed) {
    char text[64];
    // "%g" drops trailing zeros: 1.0 reads "ROTATION SPEED: 1" and 1.5 reads "ROTATION SPEED:
    // 1.5".
    std::snprintf(text, sizeof text, "ROTATION SPEED: %g", static_cast<double>(speed));
    return text;
}

void EnginePlaying::showSpeed() {
    engine().game().showMessage(speedMessage(Tile::rotationSpeed));
}
