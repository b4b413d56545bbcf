#include "media/Bitmap.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t pixelOffsetAt = 10;
constexpr std::size_t headerSizeAt = 14;
constexpr std::size_t widthAt = 18;
constexpr std::size_t heightAt = 22;
constexpr std::size_t bitsPerPixelAt = 28;
constexpr std::size_t headerEnd = 30;
constexpr std::size_t compressionAt = 30;
// Red, green and blue masks: right after a 40-byte info header, or inside a later one.
constexpr std::size_t masksAt = 54;
constexpr std::size_t masksEnd = masksAt + 12;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t bitFields = 3;

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// One colour of a 32-bit pixel: the bits of its mask, scaled to 8 bits.
class ColourMask {
public:
    constexpr explicit ColourMask(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          width_(mask == 0 ? 0 : std::bit_width(mask >> shift_)) {}

    bool operator==(const ColourMask&) const = default;

    std::uint8_t of(std::uint32_t pixel) const {
        if (width_ == 0) {
            return 0;
        }
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (width_ >= 8) {
            return static_cast<std::uint8_t>(value >> (width_ - 8));
        }
        return static_cast<std::uint8_t>(value * 255 / ((1u << width_) - 1));
    }

private:
    std::uint32_t mask_;
    int shift_;
    int width_;
};

// Blue, green, red: the order of the decoded bytes.
using ColourMasks = std::array<ColourMask, 3>;
constexpr ColourMasks storedOrder = {ColourMask(0x000000FF), ColourMask(0x0000FF00), ColourMask(0x00FF0000)};

// Where the colours of a 32-bit pixel lie: as stored (blue, green, red, unused) unless the info
// header says BI_BITFIELDS, whose masks put them in any order. None when the masks would lie
// outside the bytes.
std::optional<ColourMasks> colourMasks(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < compressionAt + 4 || littleEndian(bytes, headerSizeAt, 4) < infoHeaderSize ||
        littleEndian(bytes, compressionAt, 4) != bitFields) {
        return storedOrder;
    }
    if (bytes.size() < masksEnd) {
        return std::nullopt;
    }
    return ColourMasks{ColourMask(littleEndian(bytes, masksAt + 8, 4)),
                       ColourMask(littleEndian(bytes, masksAt + 4, 4)),
                       ColourMask(littleEndian(bytes, masksAt, 4))};
}

void copyMasked(const std::uint8_t* source, std::uint8_t* target, std::int64_t width,
                const ColourMasks& masks) {
    for (std::int64_t x = 0; x < width; ++x, source += 4, target += 3) {
        const std::uint32_t pixel = littleEndian(std::span<const std::uint8_t>(source, 4), 0, 4);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            target[i] = masks[i].of(pixel);
        }
    }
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
    const std::optional<ColourMasks> masks = bitsPerPixel == 32 ? colourMasks(bytes) : storedOrder;
    if (!masks) {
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
        } else if (*masks == storedOrder) {
            for (std::int64_t x = 0; x < width; ++x, source += 4, target += 3) {
                std::memcpy(target, source, 3);
            }
        } else {
            copyMasked(source, target, width, *masks);
        }
    }
    return bitmap;
}

std::optional<Bitmap> Bitmap::load(const std::string& fileName) {
    if (fileName.find(".bmp") == std::string::npos) {
        return std::nullopt;
    }
    std::unique_ptr<Stream> stream = FileSystem::instance().open(fileName, "read");
    if (!stream) {
        return std::nullopt;
    }
    // A device or a pipe could be read for ever, and no picture of the game is anywhere near
    // this size: either would only exhaust memory.
    const std::optional<std::uint64_t> size = stream->size();
    if (!size || *size > largestFileBytes) {
        Logger::error() << "Cant open file " << fileName << " as a picture: not a regular file of at most "
                        << static_cast<std::int32_t>(largestFileBytes >> 20) << " MiB\r\n";
        return std::nullopt;
    }
    // One read of the size the file had when it opened; a file cut short meanwhile gives fewer.
    static_assert(largestFileBytes <= INT32_MAX, "a stream reads at most INT32_MAX bytes at once");
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(*size));
    const int count = stream->read(reinterpret_cast<char*>(bytes.get()), static_cast<int>(*size));
    return decode(std::span<const std::uint8_t>(bytes.get(), static_cast<std::size_t>(std::max(count, 0))));
}
