/*
 * Adds up played time, reporting each step, until the tile can finish the turn.
 */
#include "puzzle/TileTurning.h"
#include "puzzle/BoardOwner.h"
#include "puzzle/Tile.h"
#include "puzzle/TileListener.h"

TileTurning::TileTurning(Tile& tile, bool direction) : tile_(tile), direction_(direction) {
    tile_.owner().playSound(direction ? "turn_l" : "turn_r");
}

void TileTurning::update(float dt) {
    const float speed = Tile::rotationSpeed;
    progress_ += speed * dt;
    tile_.listener().tileTurned(direction_ ? speed * dt : -(speed * dt));
    // At speed 2 the turn ends once more than 0.1 s has passed.
    if (Tile::quarterTurnSeconds < progress_) {
        tile_.finishTurn(direction_);
    }
}
