#pragma once
#include <array>
#include <cstdint>

// The renderer's own small bitmap font for drawSystemText: 5 x 8 pixel glyphs (the last row
// for descenders) in a 6 pixel advance. Each row is a byte, column 0 in the top bit.
class SystemFont {
public:
    static constexpr int width = 5;
    static constexpr int height = 8;
    static constexpr int advance = 6;

    using Glyph = std::array<std::uint8_t, height>;

    // The glyph of a printable ASCII character; a hollow box for every other byte.
    static const Glyph& glyph(char c);
};
