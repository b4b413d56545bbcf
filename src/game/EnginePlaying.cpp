#include "game/EnginePlaying.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/Tile.h"
#include <cstdio>

EnginePlaying::EnginePlaying(Engine& engine) : EngineScreen(engine, "EnginePlaying") {}

void EnginePlaying::draw() {
    engine().drawGrid();
    engine().drawHud();
    layout().draw();
}

void EnginePlaying::update(float dt) {
    layout().update(dt);
    Board& board = engine().board();
    board.updateTiles(dt);
    board.reflood();
    if (board.isSolved()) {
        engine().replaceTop(std::make_unique<EngineBlossom>(engine()));
        return;
    }
    if (!engine().game().windowMinimised()) {
        board.advanceClock(dt);
    }
}

void EnginePlaying::keyPressed(const std::string& key) {
    Engine& engine = this->engine();
    if (key == "Tab") {
        engine.toggleBackground();
    } else if (key == "Greater") {
        if (Tile::rotationSpeed < fastestSpeed) {
            Tile::rotationSpeed += speedStep;
        }
        showSpeed();
    } else if (key == "Less") {
        if (Tile::rotationSpeed > slowestSpeed) {
            Tile::rotationSpeed -= speedStep;
        }
        showSpeed();
    } else if (const auto command = Engine::commandForKey(key)) {
        engine.perform(*command);
    }
}

void EnginePlaying::mousePressed(Point point, const std::string& button) {
    // Negative points (a pointer just outside the window) would pick no cell of the grid.
    const bool onBoard = point.x >= 0 && point.y >= 0 && point.x < Board::size * Tile::pixels &&
                         point.y < Board::size * Tile::pixels;
    if (onBoard) {
        Board& board = engine().board();
        Tile& tile = board.tile(point.x / Tile::pixels, point.y / Tile::pixels);
        if (tile.kind() != TileKind::none) {
            board.countRotation();
        }
        tile.rotate(button != "Left");
    }
    layout().mousePressed(point, button);
}

void EnginePlaying::onAction(const std::string& action) {
    // The button's "again" keeps this screen and only rebuilds the board.
    if (action == "again") {
        engine().generate();
    } else {
        engine().perform(action);
    }
}

std::string EnginePlaying::speedMessage(float speed) {
    char text[64];
    std::snprintf(text, sizeof text, "ROTATION SPEED: %g", static_cast<double>(speed));
    return text;
}

void EnginePlaying::showSpeed() {
    engine().game().showMessage(speedMessage(Tile::rotationSpeed));
}
