#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Writes pictures as the game reads them best: uncompressed 24-bit BMP, a 54-byte header, rows
// bottom-up padded to four bytes. Used by the headless display, the data generator and tests.
namespace bmpwriter {
// pixel(x, y) is 0xRRGGBB of the pixel at x, y, y downwards; a side below 1 gives no pixels.
std::string file(std::int32_t width, std::int32_t height,
                 const std::function<std::uint32_t(std::int32_t, std::int32_t)>& pixel);
} // namespace bmpwriter
