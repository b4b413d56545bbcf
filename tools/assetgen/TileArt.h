#pragma once

#include "DataSet.h"

#include <array>
#include <string>

namespace assetgen {

// The board's tiles: copper traces on a chip plate, dead or live, at rest, turning and blossoming.
class TileArt {
public:
    struct Kind {
        std::string prefix;
        std::array<bool, 4> sides; // left, up, right, down at orientation 0
    };
    static const std::array<Kind, 5>& kinds();

    explicit TileArt(DataSet& data) : data_(data) {}
    void generate();

    // One 32 x 32 picture: the trace turned `angle` radians clockwise; pulse 0..1 brightens the glow;
    // bloom > 0 adds the opening burst of the blossom animation.
    static Picture tile(const Kind& kind, double angle, bool live, double pulse, double bloom);

private:
    // The marker drawn over a locked tile.
    void lockMarker();
    // The mark drawn at the centre of the level's source, lit and unlit.
    void sourceMark();
    // The frame of the keyboard cursor.
    void cursorFrame();

    DataSet& data_;
};

} // namespace assetgen
