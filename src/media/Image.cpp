#include "media/Image.h"
#include "media/Bitmap.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <unordered_map>

namespace {

// The part of the rectangle that lies inside the picture, in the rectangle's own coordinates.
std::optional<Rect> partInside(const Rect& rect, const Bitmap& bitmap) {
    const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, bitmap.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, bitmap.height());
    if (left >= right || top >= bottom) {
        return std::nullopt;
    }
    return Rect{static_cast<std::int32_t>(left - rect.x), static_cast<std::int32_t>(top - rect.y),
                static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

// A rectangle that can have a surface: not empty, not too large, partly inside the picture.
std::optional<Rect> drawablePart(const Rect& rect, const Bitmap& bitmap) {
    if (rect.width <= 0 || rect.height <= 0 || rect.width > Renderer::largestSurfaceSide ||
        rect.height > Renderer::largestSurfaceSide) {
        return std::nullopt;
    }
    return partInside(rect, bitmap);
}

// The bytes of one row of the rectangle's part inside the picture.
std::span<const std::uint8_t> partRow(const Rect& rect, const Rect& inside, std::int32_t y,
                                      const Bitmap& bitmap) {
    return {bitmap.pixel(rect.x + inside.x, rect.y + inside.y + y),
            static_cast<std::size_t>(inside.width) * 3};
}

// What the rectangle shows: its size, where its part inside the picture lies and the part's
// pixels, 8 bytes at a time.
std::uint64_t hashOfShown(const Rect& rect, const Rect& inside, const Bitmap& bitmap) {
    constexpr std::uint64_t multiplier = 0x9E3779B97F4A7C15;
    std::uint64_t hash = 0;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    };
    const auto mixPair = [&mix](std::int32_t high, std::int32_t low) {
        mix((std::uint64_t{static_cast<std::uint32_t>(high)} << 32) | static_cast<std::uint32_t>(low));
    };
    mixPair(rect.width, rect.height);
    mixPair(inside.x, inside.y);
    mixPair(inside.width, inside.height);
    for (std::int32_t y = 0; y < inside.height; ++y) {
        const std::span<const std::uint8_t> row = partRow(rect, inside, y, bitmap);
        std::size_t at = 0;
        for (; at + 8 <= row.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, row.data() + at, 8);
            mix(word);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, row.data() + at, row.size() - at);
        mix(tail);
    }
    return hash;
}

bool showTheSame(const Rect& a, const Rect& insideA, const Rect& b, const Rect& insideB,
                 const Bitmap& bitmap) {
    if (a.width != b.width || a.height != b.height || insideA != insideB) {
        return false;
    }
    for (std::int32_t y = 0; y < insideA.height; ++y) {
        const std::span<const std::uint8_t> rowA = partRow(a, insideA, y, bitmap);
        if (std::memcmp(rowA.data(), partRow(b, insideB, y, bitmap).data(), rowA.size()) != 0) {
            return false;
        }
    }
    return true;
}

// The earlier rectangle that shows exactly what rectangle i shows, if any; else rectangle i is
// remembered as the first to show its hash.
std::optional<std::size_t>
earlierShowingTheSame(const std::vector<Rect>& rects, std::size_t i, const Bitmap& bitmap,
                      std::unordered_map<std::uint64_t, std::size_t>& firstWithHash) {
    const std::optional<Rect> inside = drawablePart(rects[i], bitmap);
    if (!inside) {
        return std::nullopt;
    }
    const auto [first, isFirst] = firstWithHash.try_emplace(hashOfShown(rects[i], *inside, bitmap), i);
    if (isFirst) {
        return std::nullopt;
    }
    const Rect& earlier = rects[first->second];
    if (!showTheSame(earlier, *drawablePart(earlier, bitmap), rects[i], *inside, bitmap)) {
        return std::nullopt;
    }
    return first->second;
}
} // namespace

Image::Image() : registration_(Renderer::instance().registerImage(*this)) {}

Image::~Image() {
    // The renderer may already be gone when an image outlives it.
    if (Renderer* renderer = Renderer::existing()) {
        renderer->unregisterImage(registration_);
    }
}

void Image::addRect(const Rect& rect) {
    const auto found = std::find(rects_.begin(), rects_.end(), rect);
    frames_.push_back(static_cast<std::uint32_t>(found - rects_.begin()));
    if (found == rects_.end()) {
        rects_.push_back(rect);
    }
}

void Image::load() {
    // A button without a mask keeps an unnamed image: there is no file to look for.
    if (fileName_.empty()) {
        return;
    }
    const std::optional<Bitmap> bitmap = Bitmap::load(fileName_);
    if (!bitmap) {
        return;
    }
    Renderer& renderer = Renderer::instance();
    // Animations repeat frames: one surface serves every rectangle that shows the same.
    std::unordered_map<std::uint64_t, std::size_t> firstWithHash;
    rectSurfaces_.assign(rects_.size(), nullptr);
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        if (const std::optional<std::size_t> same =
                earlierShowingTheSame(rects_, i, *bitmap, firstWithHash)) {
            rectSurfaces_[i] = rectSurfaces_[*same];
            continue;
        }
        std::unique_ptr<Surface> surface = createSurface(renderer, rects_[i], *bitmap);
        rectSurfaces_[i] = surface.get();
        if (surface) {
            surfaces_.push_back(std::move(surface));
        }
    }
}

void Image::releaseSurfaces() {
    rectSurfaces_.clear();
    surfaces_.clear();
}

void Image::reload() {
    releaseSurfaces();
    load();
}

Surface* Image::frameSurface(std::size_t i) const {
    if (i >= frames_.size()) {
        return nullptr;
    }
    const std::size_t j = frames_[i];
    return j < rectSurfaces_.size() ? rectSurfaces_[j] : nullptr;
}

std::unique_ptr<Surface> Image::createSurface(Renderer& renderer, const Rect& rect, const Bitmap& bitmap) {
    if (rect.width <= 0 || rect.height <= 0) {
        // An empty rectangle (every undefined glyph of a font) simply has no picture.
        return nullptr;
    }
    if (rect.width > Renderer::largestSurfaceSide || rect.height > Renderer::largestSurfaceSide) {
        // Refused (and logged) by the renderer before it reads a pixel.
        return renderer.createSurface(rect.width, rect.height, bitmap.pixel(0, 0), bitmap.width());
    }
    // Only the part of the rectangle inside the picture holds pixels; the rest is transparent
    // and takes no memory, however far the rectangle reaches out.
    const std::optional<Rect> inside = partInside(rect, bitmap);
    if (!inside) {
        return nullptr;
    }
    return renderer.createSurface(rect.width, rect.height, *inside,
                                  bitmap.pixel(rect.x + inside->x, rect.y + inside->y), bitmap.width());
}
