#pragma once
#include "game/TileState.h"

class Tile;

// A tile at rest: shows and plays its resting picture, and starts a turn when told.
class TileIdle : public TileState {
public:
    explicit TileIdle(Tile& tile) : tile_(tile) {}
    void draw() override;
    void update(float dt) override;
    // Replaces this state (and so destroys it) by a turn in the given direction.
    void rotate(bool direction) override;

private:
    Tile& tile_;
};
