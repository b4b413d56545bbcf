#include "2d/DDSurface.h"
#include "2d/DDRenderer2D.h"
#include <atomic>
#include <utility>

namespace {
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

DDSurface::DDSurface(DDRenderer2D& renderer, std::int32_t width, std::int32_t height, const Rect& inside,
                     std::vector<std::uint32_t> pixels)
    : renderer_(renderer), serial_(nextSerial++), width_(width), height_(height), inside_(inside),
      pixels_(std::move(pixels)) {
    findOpaqueRuns();
}

DDSurface::~DDSurface() {
    renderer_.surfaceGone(*this);
}

int DDSurface::draw(Point destination, const Rect& source, int /*opacity*/) {
    return renderer_.blit(*this, destination, source);
}

Colour DDSurface::readPixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    const bool inPart =
        x >= inside_.x && y >= inside_.y && x < inside_.x + inside_.width && y < inside_.y + inside_.height;
    const std::uint32_t pixel = inPart ? row(y - inside_.y)[x - inside_.x] : colourKey;
    return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
            static_cast<std::uint8_t>(pixel)};
}

void DDSurface::findOpaqueRuns() {
    rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
    for (std::int32_t y = 0; y < height_; ++y) {
        rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
        if (y < inside_.y || y >= inside_.y + inside_.height) {
            continue;
        }
        const std::uint32_t* pixels = row(y - inside_.y);
        std::int32_t x = 0;
        while (x < inside_.width) {
            while (x < inside_.width && pixels[x] == colourKey) {
                ++x;
            }
            const std::int32_t start = x;
            while (x < inside_.width && pixels[x] != colourKey) {
                ++x;
            }
            if (x > start) {
                runs_.push_back(
                    {y, inside_.x + start, x - start, static_cast<std::uint32_t>(packed_.size())});
                packed_.insert(packed_.end(), pixels + start, pixels + x);
            }
        }
    }
    rowRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
}
