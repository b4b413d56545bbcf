#pragma once

#include "DataSet.h"

#include <array>
#include <filesystem>

namespace assetgen {

// The game's icon, a blossom on a lit circuit tile, drawn afresh for every size it is shown at (a
// window's title bar, task bar and the desktop's icon sizes) so each stays readable:
// images/icon_<size>.bmp, 24-bit, square, magenta outside the tile's rounded corners. For the
// desktop's menus the same drawing goes out as PNG with its real alpha, in the hicolor theme's
// layout: hicolor/<size>x<size>/apps/gridbloom.png.
class IconArt {
public:
    static constexpr std::array<int, 6> kSizes{16, 32, 48, 64, 128, 256};
    static constexpr std::array<int, 9> kThemeSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

    explicit IconArt(DataSet& data) : data_(data) {}
    void generate();
    // Writes the theme icons under folder; throws when one cannot be written.
    static void writeThemeIcons(const std::filesystem::path& folder);

    static Picture icon(int size);

private:
    DataSet& data_;
};

} // namespace assetgen
