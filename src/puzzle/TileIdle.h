#pragma once
#include "puzzle/TileState.h"

class Tile;

// A tile at rest: tells its listener how long it rests, and starts a turn when told.
class TileIdle : public TileState {
public:
    explicit TileIdle(Tile& tile) : tile_(tile) {}
    void update(float dt) override;
    // Replaces this state (and so destroys it) by a turn in the given direction.
    void rotate(bool direction) override;

private:
    Tile& tile_;
};
