#include "media/Image.h"
#include "media/Bitmap.h"
#include <algorithm>
#include <array>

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
} // namespace

Image::Image() : registration_(Renderer::instance().registerImage(*this)) {}

Image::~Image() {
    // The renderer may already be gone (or replaced) when an image outlives it.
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
    for (const Rect& rect : rects_) {
        surfaces_.push_back(createSurface(renderer, rect, *bitmap));
    }
}

void Image::releaseSurfaces() {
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
    return j < surfaces_.size() ? surfaces_[j].get() : nullptr;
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
