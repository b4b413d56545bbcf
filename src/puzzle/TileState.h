#pragma once

// What a tile does at rest or while turning. The tile owns exactly one while it has a kind and
// replaces it as it goes; a state may replace itself only as the last thing it does.
class TileState {
public:
    virtual ~TileState() = default;
    virtual void update(float /*dt*/) {}
    virtual void rotate(bool /*direction*/) {}
    virtual bool turning() const { return false; }
    // Quarter turns the tile will have made when this state has run its course: +1, -1 or 0.
    virtual int quartersAhead() const { return 0; }
};
