#pragma once
#include "puzzle/TileState.h"

class Tile;

// A quarter turn in progress. direction true raises the orientation (sound "turn_l"), false
// lowers it (sound "turn_r"). Further turns are ignored until this one has finished.
class TileTurning : public TileState {
public:
    TileTurning(Tile& tile, bool direction);
    // Plays the turn at the process-wide rotation speed; once more than a quarter turn's time
    // has played, the tile takes its new orientation and comes to rest (this state is destroyed).
    void update(float dt) override;
    bool turning() const override { return true; }
    int quartersAhead() const override { return direction_ ? 1 : -1; }

private:
    Tile& tile_;
    // Seconds of turn played, each frame's time multiplied by the rotation speed of that frame.
    float progress_ = 0.0f;
    bool direction_;
};
