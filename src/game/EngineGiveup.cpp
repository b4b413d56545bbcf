#include "game/EngineGiveup.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "puzzle/Tile.h"
#include "puzzle/TileIdle.h"

EngineGiveup::EngineGiveup(Engine& engine) : EngineScreen(engine, "EngineGiveup") {
    Board& board = engine.board();
    // The reveal turns every tile, locked or not: the locks ended with the level.
    board.unlockAll();
    walk_.push_back(Entry{board.sourceColumn(), board.sourceRow(), Tile::left});
    solve(Board::Cell{board.sourceColumn(), board.sourceRow()});
}

void EngineGiveup::draw() {
    engine().drawGrid();
    layout().draw();
}

void EngineGiveup::update(float dt) {
    Board& board = engine().board();
    board.updateTiles(dt);
    stepTimer_ += dt;
    layout().update(dt);
    if (stepTimer_ > stepInterval) {
        stepTimer_ = 0.0f;
        for (std::int32_t step = 0; step < stepsPerInterval; ++step) {
            walkStep();
        }
        board.reflood();
    }
}

void EngineGiveup::solve(Board::Cell cell) {
    Tile& tile = engine().board().tile(cell.column, cell.row);
    if (tile.kind() != TileKind::none) {
        // A turn still under way would end by moving the solved tile on by a quarter.
        tile.replaceState(std::make_unique<TileIdle>(tile));
        tile.setOrientation(tile.solutionOrientation());
    }
}

void EngineGiveup::walkStep() {
    if (walk_.empty()) {
        return;
    }
    const Board& board = engine().board();
    Entry& top = walk_.back();
    const Board::Cell cell{top.column, top.row};
    visited(cell) = true;
    if (top.direction != done && board.tile(cell.column, cell.row).isOpen(top.direction)) {
        // Expert mode wraps the neighbour around the edges as its board does; elsewhere a
        // neighbour beyond the edge is no neighbour.
        const Board::Cell next = board.neighbour(cell, top.direction);
        if (Board::inGrid(next)) {
            solve(next);
            if (!visited(next)) {
                ++top.direction;
                walk_.push_back(Entry{next.column, next.row, Tile::left});
                return;
            }
        }
    }
    ++top.direction;
    if (top.direction >= done) {
        walk_.pop_back();
    }
}

void EngineGiveup::keyPressed(const std::string& key) {
    if (const auto command = Engine::commandForKey(key)) {
        engine().perform(*command);
    } else {
        layout().keyPressed(key);
    }
}

void EngineGiveup::onAction(const std::string& action) {
    engine().perform(action);
}
