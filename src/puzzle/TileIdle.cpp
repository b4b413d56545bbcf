/*
 * Passes resting time to the tile's listener and gives way to a turn when one is asked.
 */
#include "puzzle/TileIdle.h"
#include "puzzle/Tile.h"
#include "puzzle/TileListener.h"
#include "puzzle/TileTurning.h"
#include <memory>

void TileIdle::update(float dt) {
    tile_.listener().tileRested(dt);
}

void TileIdle::rotate(bool direction) {
    tile_.replaceState(std::make_unique<TileTurning>(tile_, direction));
}
