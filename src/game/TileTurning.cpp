/*
 * Announces a turn by sound, then adds up scaled frame time until the tile may come to rest.
 */
#include "game/TileTurning.h"
#include "game/BoardOwner.h"
#include "game/Tile.h"
#include "game/TileListener.h"

TileTurning::TileTurning(Tile& tile, bool direction) : tile_(tile), direction_(direction) {
    tile_.owner().playSound(direction ? "turn_l" : "turn_r");
}

void TileTurning::update(float dt) {
    const float speed = Tile::rotationSpeed;
    progress_ += speed * dt;
    tile_.listener().tileTurned(direction_ ? speed * dt : -(speed * dt));
    if (Tile::quarterTurnSeconds < progress_) {
        // This destroys the turning state, so no member may be used after it.
        tile_.finishTurn(direction_);
    }
}
