#include "game/TileTurning.h"
#include "game/BoardOwner.h"
#include "game/Tile.h"

TileTurning::TileTurning(Tile& tile, bool direction) : tile_(tile), direction_(direction) {
    tile_.owner().playSound(direction ? "turn_l" : "turn_r");
}

void TileTurning::draw() {
    tile_.turnPlayer().draw();
}

void TileTurning::update(float dt) {
    const float speed = Tile::rotationSpeed;
    progress_ += speed * dt;
    const float step = direction_ ? speed * dt : -(speed * dt);
    AnimationPlayer& player = tile_.turnPlayer();
    player.advance(step);
    if (player.length() * 0.25f < progress_) {
        tile_.finishTurn(direction_);
    }
}
