/*
 * Turns 3-byte pixels into packed runs of opaque ones when a surface is made, and answers
 * single-pixel reads from those runs alone. The constructor finds the runs first and copies their
 * pixels second, because the copy relies on the positions and the total size that the search
 * leaves behind. Drawing goes to the renderer, which is also told when a surface is destroyed.
 */
#include "2d/DDSurface.h"
#include "2d/DDRenderer2D.h"
#include <algorithm>
#include <atomic>
#include <iterator>

namespace {
// Starts at 1, so that 0, the serial of an operation without a surface, is never handed out first.
std::atomic<std::uint64_t> nextSerial{1};

bool isKey(const std::uint8_t* pixel) {
    return pixel[0] == 0xFF && pixel[1] == 0x00 && pixel[2] == 0xFF;
}

// Blue 0x10, green 0x20, red 0x30 become 0x00302010; the top byte stays zero.
std::uint32_t xrgb(const std::uint8_t* pixel) {
    return pixel[0] | (std::uint32_t{pixel[1]} << 8) | (std::uint32_t{pixel[2]} << 16);
}

Colour colourOf(std::uint32_t pixel) {
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}
} // namespace

DDSurface::DDSurface(DDRenderer2D& renderer, std::int32_t width, std::int32_t height, const Rect& inside,
                     const std::uint8_t* pixels, std::int32_t pitch)
    : renderer_(renderer), serial_(nextSerial++), width_(width), height_(height) {
    findOpaqueRuns(inside, pixels, pitch);
    packOpaquePixels(inside, pixels, pitch);
}

DDSurface::~DDSurface() {
    // Called while the members still exist, so the renderer can read the runs and pixels here.
    renderer_.surfaceGone(*this);
}

int DDSurface::draw(Point destination, const Rect& source, int /*opacity*/) {
    return renderer_.blit(*this, destination, source);
}

Colour DDSurface::readPixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        // Outside the surface the answer is a default Colour, not the key; the check also keeps
        // the row index within rowRuns_.
        return {};
    }
    const std::span<const Run> row = runs(y, y + 1);
    // The first run starting beyond x; the one before it is the only one that can hold x.
    const auto after = std::upper_bound(row.begin(), row.end(), x,
                                        [](std::int32_t at, const Run& run) { return at < run.start; });
    if (after == row.begin()) {
        return colourOf(colourKey);
    }
    const Run& run = *std::prev(after);
    // With runs at 2 (length 3) and 8, x = 6 finds the run at 2, which ends before 5, so the pixel
    // is the key.
    if (x >= run.start + run.length) {
        return colourOf(colourKey);
    }
    return colourOf(packed_[run.packedAt + static_cast<std::uint32_t>(x - run.start)]);
}

void DDSurface::findOpaqueRuns(const Rect& inside, const std::uint8_t* pixels, std::int32_t pitch) {
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    std::uint32_t packedCount = 0;
    for (std::int32_t y = 0; y < height_; ++y) {
        // Written before the skip below, so a row outside the part still gets an entry, with an
        // empty range.
        rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
        if (y < inside.y || y >= inside.y + inside.height) {
            continue;
        }
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y - inside.y) * pitch * 3;
        std::int32_t x = 0;
        while (x < inside.width) {
            while (x < inside.width && isKey(row + static_cast<std::size_t>(x) * 3)) {
                ++x;
            }
            const std::int32_t start = x;
            while (x < inside.width && !isKey(row + static_cast<std::size_t>(x) * 3)) {
                ++x;
            }
            // A row that ends in key pixels leaves x equal to start, and no empty run is stored.
            if (x > start) {
                runs_.push_back({y, inside.x + start, x - start, packedCount});
                packedCount += static_cast<std::uint32_t>(x - start);
            }
        }
    }
    // The closing entry gives the last row its end.
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
    runs_.shrink_to_fit();
    packed_.resize(packedCount);
}

void DDSurface::packOpaquePixels(const Rect& inside, const std::uint8_t* pixels, std::int32_t pitch) {
    for (const Run& run : runs_) {
        // Runs are in surface coordinates, so the part's origin is taken off to index the caller's
        // pixels.
        const std::uint8_t* source = pixels + static_cast<std::size_t>(run.row - inside.y) * pitch * 3 +
                                     static_cast<std::size_t>(run.start - inside.x) * 3;
        std::uint32_t* target = packed_.data() + run.packedAt;
        for (std::int32_t i = 0; i < run.length; ++i, source += 3) {
            target[i] = xrgb(source);
        }
    }
}
