#pragma once

// What a tile tells the one who shows it, as it happens; the view that draws the tile listens.
// Each call comes after the tile's own fields have changed. A tile that nobody shows tells this
// base, which does nothing.
class TileListener {
public:
    virtual ~TileListener() = default;
    // The tile took a kind other than none afresh (new sides, or a kind set): its pictures start
    // again.
    virtual void tileReshaped() {}
    // The orientation was set, or a turn has just ended on it.
    virtual void tileReoriented() {}
    // An update at rest, dt seconds long.
    virtual void tileRested(float /*dt*/) {}
    // An update of a turn: step is the seconds of turn played at the rotation speed, negative
    // when the turn lowers the orientation. Comes before the update that ends the turn reorients.
    virtual void tileTurned(float /*step*/) {}
};
