#pragma once
#include "game/TileState.h"

class Tile;

// A quarter turn in progress. direction true raises the orientation (sound "turn_l"), false
// lowers it (sound "turn_r") and plays the turn animation backwards. Further turns are ignored
// until this one has finished.
class TileTurning : public TileState {
public:
    TileTurning(Tile& tile, bool direction);
    void draw() override;
    // Plays the turn at the process-wide rotation speed; once more than a quarter of the turn
    // animation has played, the tile takes its new orientation and comes to rest (this state is
    // destroyed).
    void update(float dt) override;

private:
    Tile& tile_;
    float progress_ = 0.0f;
    bool direction_;
};
