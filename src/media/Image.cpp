#include "media/Image.h"
#include "io/FileSystem.h"
#include "media/Bitmap.h"
#include <algorithm>
#include <array>

namespace {
constexpr std::array<std::uint8_t, 3> transparent = {0xFF, 0x00, 0xFF};

std::vector<std::uint8_t> readAll(Stream& stream) {
    std::vector<std::uint8_t> bytes;
    std::array<char, 4096> chunk;
    for (;;) {
        const int count = stream.read(chunk.data(), static_cast<int>(chunk.size()));
        if (count <= 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
    }
}

bool insidePicture(const Rect& rect, const Bitmap& bitmap) {
    return rect.x >= 0 && rect.y >= 0 && std::int64_t{rect.x} + rect.width <= bitmap.width() &&
           std::int64_t{rect.y} + rect.height <= bitmap.height();
}

// The rectangle's pixels with everything outside the picture transparent.
std::vector<std::uint8_t> cutOut(const Rect& rect, const Bitmap& bitmap) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rect.width) * rect.height * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        std::copy(transparent.begin(), transparent.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, bitmap.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, bitmap.height());
    for (std::int64_t y = top; y < bottom; ++y) {
        for (std::int64_t x = left; x < right; ++x) {
            const std::uint8_t* source =
                bitmap.pixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            const std::size_t at = static_cast<std::size_t>(((y - rect.y) * rect.width + (x - rect.x)) * 3);
            std::copy(source, source + 3, pixels.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    return pixels;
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
    // A button without a mask keeps an unnamed image; the renderer still reloads it after every
    // display switch, and there is no file to look for.
    if (fileName_.empty()) {
        return;
    }
    std::unique_ptr<Stream> stream = FileSystem::instance().open(fileName_, "read");
    if (!stream) {
        return;
    }
    const std::vector<std::uint8_t> bytes = readAll(*stream);
    stream.reset();
    if (fileName_.find(".bmp") == std::string::npos) {
        return;
    }
    const std::optional<Bitmap> bitmap = Bitmap::decode(bytes);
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
    if (insidePicture(rect, bitmap)) {
        return renderer.createSurface(rect.width, rect.height, bitmap.pixel(rect.x, rect.y), bitmap.width());
    }
    const std::vector<std::uint8_t> pixels = cutOut(rect, bitmap);
    return renderer.createSurface(rect.width, rect.height, pixels.data(), rect.width);
}
