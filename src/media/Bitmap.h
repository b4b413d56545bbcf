#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A decoded picture: rows from top to bottom, 3 bytes per pixel (blue, green, red).
class Bitmap {
public:
    // Decodes an uncompressed 24- or 32-bit BMP, stored bottom-up or top-down (negative
    // height); a 32-bit picture under BI_BITFIELDS takes its colours where its masks say. Other
    // depths, and any header whose pixels or masks would lie outside the bytes, give none;
    // nothing is read outside the bytes.
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes);
    // Opens the picture file by its bare name through the file system, reads it in one block of
    // the size it has when it opens and decodes it. A name without ".bmp", a file that does not
    // open, is not a regular file or is larger than largestFileBytes (logged as an error), or a
    // picture the decoder refuses gives none.
    static std::optional<Bitmap> load(const std::string& fileName);

    static constexpr std::uint64_t largestFileBytes = std::uint64_t{64} << 20;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Bytes from one row to the next: always width x 3.
    std::int32_t stride() const { return width_ * 3; }
    // The first byte of pixel (x, y), which must lie inside the picture.
    const std::uint8_t* pixel(std::int32_t x, std::int32_t y) const {
        return pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 3;
    }

private:
    Bitmap(std::int32_t width, std::int32_t height) noexcept;

    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint8_t> pixels_;
};
