/*
 * Builds the complete image in memory as a string: header fields first, low byte first whatever
 * the machine's byte order, then the rows fetched through the pixel callback.
 */
#include "base/BmpWriter.h"
#include <algorithm>

namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

namespace bmpwriter {

std::string file(std::int32_t width, std::int32_t height,
                 const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel) {
    constexpr std::uint32_t headerBytes = 54;
    constexpr std::uint32_t pixelsPerMetre = 2835;
    const auto columns = static_cast<std::uint32_t>(std::max(width, 0));
    const auto rows = static_cast<std::uint32_t>(std::max(height, 0));
    // Rounds a row up to a multiple of four: 5 columns take 15 bytes, and (15 + 3) & ~3 gives 16,
    // so one padding byte follows.
    const std::uint32_t rowBytes = (columns * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * rows;
    std::string out;
    out.reserve(headerBytes + pixelBytes);
    out += "BM";
    put(out, headerBytes + pixelBytes, 4);
    put(out, 0, 4);
    put(out, headerBytes, 4);
    put(out, 40, 4);
    put(out, columns, 4);
    // A positive height means bottom-up rows, which is why the loop below starts at height - 1.
    put(out, rows, 4);
    put(out, 1, 2);
    put(out, 24, 2);
    put(out, 0, 4);
    put(out, pixelBytes, 4);
    put(out, pixelsPerMetre, 4);
    put(out, pixelsPerMetre, 4);
    put(out, 0, 4);
    put(out, 0, 4);
    for (std::int32_t y = height - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Low byte first turns 0xRRGGBB into blue, green, red, the order BMP stores.
            put(out, pixel(x, y), 3);
        }
        out.append(rowBytes - columns * 3, '\0');
    }
    return out;
}

} // namespace bmpwriter
