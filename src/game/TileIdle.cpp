#include "game/TileIdle.h"
#include "game/Tile.h"
#include "game/TileTurning.h"
#include <memory>

void TileIdle::draw() {
    tile_.currentPlayer().draw();
}

void TileIdle::update(float dt) {
    tile_.currentPlayer().advance(dt);
}

void TileIdle::rotate(bool direction) {
    tile_.replaceState(std::make_unique<TileTurning>(tile_, direction));
}
