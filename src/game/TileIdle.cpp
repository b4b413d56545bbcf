/*
 * Reports time at rest to the tile's listener and, when asked to rotate, hands the tile a turning
 * state.
 */
#include "game/TileIdle.h"
#include "game/Tile.h"
#include "game/TileListener.h"
#include "game/TileTurning.h"
#include <memory>

void TileIdle::update(float dt) {
    tile_.listener().tileRested(dt);
}

void TileIdle::rotate(bool direction) {
    tile_.replaceState(std::make_unique<TileTurning>(tile_, direction));
}
