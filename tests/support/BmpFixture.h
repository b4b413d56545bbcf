#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds BMP files in memory: XRGB pixels, rows top to bottom.
struct BmpSpec {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitsPerPixel = 24;
    bool topDown = false;
    std::vector<std::uint32_t> pixels;
};

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

inline std::string makeBmp(const BmpSpec& spec) {
    const int bytesPerPixel = spec.bitsPerPixel / 8;
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(spec.width) * bytesPerPixel + 3) / 4 * 4;
    std::string out = "BM";
    putLittleEndian(out, 54 + rowBytes * spec.height, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(spec.width), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(spec.bitsPerPixel), 2);
    out.append(24, '\0');
    for (std::int32_t i = 0; i < spec.height; ++i) {
        const std::int32_t y = spec.topDown ? i : spec.height - 1 - i;
        std::string row;
        for (std::int32_t x = 0; x < spec.width; ++x) {
            const std::uint32_t p = spec.pixels[static_cast<std::size_t>(y * spec.width + x)];
            putLittleEndian(row, bytesPerPixel == 4 ? (p | 0xAB000000u) : p, bytesPerPixel);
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
