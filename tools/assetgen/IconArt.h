#pragma once

#include "DataSet.h"

#include <array>

namespace assetgen {

// The game's icon, a blossom on a lit circuit tile, drawn afresh for every size it is shown at (a
// window's title bar, task bar and the desktop's icon sizes) so each stays readable:
// images/icon_<size>.bmp, 24-bit, square, magenta outside the tile's rounded corners.
class IconArt {
public:
    static constexpr std::array<int, 6> kSizes{16, 32, 48, 64, 128, 256};

    explicit IconArt(DataSet& data) : data_(data) {}
    void generate();

    static Picture icon(int size);

private:
    DataSet& data_;
};

} // namespace assetgen
