#pragma once
#include "2d/Surface.h"
#include <cstdint>
#include <span>
#include <vector>

class DDRenderer2D;

// A surface of DDRenderer2D: XRGB8888 pixels with the magenta key. The opaque pixels of every
// row are found once, at creation, as runs, and packed one after the other, so that a blit is a
// memcpy per run from memory it reads straight through. Only the runs are kept: every pixel
// outside them is the key, so they alone answer readPixel too.
class DDSurface : public Surface {
public:
    static constexpr std::uint32_t colourKey = 0x00FF00FF;

    // A run of opaque pixels: columns start .. start + length - 1 of a row, whose pixels begin at
    // opaquePixels() + packedAt.
    struct Run {
        std::int32_t row;
        std::int32_t start;
        std::int32_t length;
        std::uint32_t packedAt;
    };

    // A width x height surface whose pixels inside the part are taken from pixels: 3 bytes each
    // (blue, green, red), from the part's top-left, rows pitch pixels apart. The rest of it is
    // transparent.
    DDSurface(DDRenderer2D& renderer, std::int32_t width, std::int32_t height, const Rect& inside,
              const std::uint8_t* pixels, std::int32_t pitch);
    ~DDSurface() override;
    DDSurface(const DDSurface&) = delete;
    DDSurface& operator=(const DDSurface&) = delete;

    int draw(Point destination, const Rect& source, int opacity) override;
    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    Colour readPixel(std::int32_t x, std::int32_t y) const override;

    // Tells this surface from every other made in the process, also one at a freed one's address.
    std::uint64_t serial() const { return serial_; }
    const std::uint32_t* opaquePixels() const { return packed_.data(); }
    // The runs of the rows first .. last - 1, row by row, left to right.
    std::span<const Run> runs(std::int32_t first, std::int32_t last) const {
        return {runs_.data() + rowRuns_[first], runs_.data() + rowRuns_[last]};
    }

private:
    // Finds the runs of the part, then packs their pixels into memory of exactly their size.
    void findOpaqueRuns(const Rect& inside, const std::uint8_t* pixels, std::int32_t pitch);
    void packOpaquePixels(const Rect& inside, const std::uint8_t* pixels, std::int32_t pitch);

    DDRenderer2D& renderer_;
    std::uint64_t serial_;
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint32_t> packed_;
    std::vector<Run> runs_;
    // Index into runs_ of each row's first run; height + 1 entries.
    std::vector<std::uint32_t> rowRuns_;
};
