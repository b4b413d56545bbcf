#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Builds BMP files in memory: XRGB pixels, rows top to bottom.
struct BmpSpec {
    static constexpr std::uint32_t BitFields = 3;
    static constexpr std::array<std::uint32_t, 3> XrgbMasks = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};

    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitsPerPixel = 24;
    bool topDown = false;
    std::vector<std::uint32_t> pixels;
    // The info header's size: 40, or 108 and 124 for the later headers that hold the masks.
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    // Red, green and blue, each 8 bits or wider; 32-bit pixels are stored with them under
    // BI_BITFIELDS. A 40-byte header has them after it only then.
    std::array<std::uint32_t, 3> masks = XrgbMasks;
};

// A 32-bit pixel under the masks; the bits no mask covers hold a pattern, to be ignored.
inline std::uint32_t packPixel(std::uint32_t xrgb, const std::array<std::uint32_t, 3>& masks) {
    std::uint32_t packed = 0;
    std::uint32_t covered = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint32_t value = (xrgb >> (16 - 8 * i)) & 0xFF;
        const int width = std::popcount(masks[i]);
        packed |= (value << (width - 8)) << std::countr_zero(masks[i]);
        covered |= masks[i];
    }
    return packed | (0xABABABABu & ~covered);
}

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

inline std::string makeBmp(const BmpSpec& spec) {
    const int bytesPerPixel = spec.bitsPerPixel / 8;
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(spec.width) * bytesPerPixel + 3) / 4 * 4;
    const bool bitFields = spec.compression == BmpSpec::BitFields;
    const std::uint32_t masksAfterHeader = spec.headerSize == 40 && bitFields ? 12 : 0;
    const std::uint32_t pixelOffset = 14 + spec.headerSize + masksAfterHeader;
    std::string out = "BM";
    putLittleEndian(out, pixelOffset + rowBytes * spec.height, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, pixelOffset, 4);
    putLittleEndian(out, spec.headerSize, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(spec.width), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(spec.bitsPerPixel), 2);
    putLittleEndian(out, spec.compression, 4);
    out.append(20, '\0');
    if (spec.headerSize > 40 || bitFields) {
        for (const std::uint32_t mask : spec.masks) {
            putLittleEndian(out, mask, 4);
        }
    }
    out.resize(pixelOffset, '\0');
    const std::array<std::uint32_t, 3> stored = bitFields ? spec.masks : BmpSpec::XrgbMasks;
    for (std::int32_t i = 0; i < spec.height; ++i) {
        const std::int32_t y = spec.topDown ? i : spec.height - 1 - i;
        std::string row;
        for (std::int32_t x = 0; x < spec.width; ++x) {
            const std::uint32_t p = spec.pixels[static_cast<std::size_t>(y * spec.width + x)];
            putLittleEndian(row, bytesPerPixel == 4 ? packPixel(p, stored) : p, bytesPerPixel);
        }
        row.resize(rowBytes, '\0');
        out += row;
    }
    return out;
}

// A picture whose every pixel differs, never magenta.
inline BmpSpec gradient(std::int32_t width, std::int32_t height, int bitsPerPixel = 24) {
    BmpSpec spec{width, height, bitsPerPixel, false, {}};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            spec.pixels.push_back(0x00200000u | static_cast<std::uint32_t>(y << 8) |
                                  static_cast<std::uint32_t>(x));
        }
    }
    return spec;
}

// A 32-bit picture as some tools write it: BI_BITFIELDS with red in the low byte and blue in
// the third, the reverse of the usual order.
inline BmpSpec swappedMasks(std::int32_t width, std::int32_t height) {
    BmpSpec spec = gradient(width, height, 32);
    spec.compression = BmpSpec::BitFields;
    spec.masks = {0x000000FFu, 0x0000FF00u, 0x00FF0000u};
    return spec;
}
