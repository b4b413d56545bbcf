#include "media/Bitmap.h"
#include <cstring>

namespace {
constexpr std::size_t pixelOffsetAt = 10;
constexpr std::size_t widthAt = 18;
constexpr std::size_t heightAt = 22;
constexpr std::size_t bitsPerPixelAt = 28;
constexpr std::size_t headerEnd = 30;

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}
} // namespace

Bitmap::Bitmap(std::int32_t width, std::int32_t height) noexcept : width_(width), height_(height) {}

std::optional<Bitmap> Bitmap::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < headerEnd) {
        return std::nullopt;
    }
    const std::uint32_t bitsPerPixel = littleEndian(bytes, bitsPerPixelAt, 2);
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        return std::nullopt;
    }
    const std::int64_t width = static_cast<std::int32_t>(littleEndian(bytes, widthAt, 4));
    const std::int64_t storedHeight = static_cast<std::int32_t>(littleEndian(bytes, heightAt, 4));
    const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
    if (width <= 0 || height <= 0 || height > INT32_MAX) {
        return std::nullopt;
    }
    // All sizes in 64 bits: a header may claim anything, and only what fits in the file is read.
    const std::int64_t bytesPerPixel = bitsPerPixel / 8;
    const std::int64_t rowBytes = width * bytesPerPixel;
    const std::int64_t paddedRowBytes = (rowBytes + 3) / 4 * 4;
    const std::int64_t pixelOffset = littleEndian(bytes, pixelOffsetAt, 4);
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // Row by row against the file first, so that no product below can overflow.
    if (paddedRowBytes > size || height - 1 > size / paddedRowBytes) {
        return std::nullopt;
    }
    // The last row's padding may be missing; its pixels may not.
    if (pixelOffset + paddedRowBytes * (height - 1) + rowBytes > size) {
        return std::nullopt;
    }
    Bitmap bitmap(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    bitmap.pixels_.resize(static_cast<std::size_t>(width * height * 3));
    const bool bottomUp = storedHeight > 0;
    for (std::int64_t row = 0; row < height; ++row) {
        const std::int64_t storedRow = bottomUp ? height - 1 - row : row;
        const std::uint8_t* source = bytes.data() + pixelOffset + storedRow * paddedRowBytes;
        std::uint8_t* target = bitmap.pixels_.data() + row * width * 3;
        if (bytesPerPixel == 3) {
            std::memcpy(target, source, static_cast<std::size_t>(rowBytes));
            continue;
        }
        for (std::int64_t x = 0; x < width; ++x, source += 4, target += 3) {
            std::memcpy(target, source, 3);
        }
    }
    return bitmap;
}
