/*
 * Turns cairo surfaces into 24-bit key-coloured pictures, copies and crops those pictures, and
 * turns them back into surfaces or BMP bytes. Both surface conversions run through one pixel loop
 * that differs only in the function choosing the colour, and that loop keeps a drawn colour from
 * equalling the key. Pictures start out filled with the key unless told otherwise, so a skipped
 * pixel is a transparent one.
 */
#include "Picture.h"
#include "base/BmpWriter.h"
#include <algorithm>
#include <optional>

namespace assetgen {

namespace {

// A real colour that happens to equal the key would punch a hole; nudge it.
Rgb avoidKey(Rgb c) {
    // Pure magenta (255, 0, 255) becomes (254, 0, 255), which no longer compares equal to the key.
    if (c == kKey) {
        c.r = 254;
    }
    return c;
}

// Premultiplied 64 at alpha 128 over background 100 gives 64 + 127 * 100 / 255 = 64 + 49 = 113;
// the division truncates.
uint8_t over(uint32_t premultiplied, uint32_t alpha, uint8_t background) {
    const uint32_t v = premultiplied + (255 - alpha) * background / 255;
    return static_cast<uint8_t>(std::min<uint32_t>(v, 255));
}

// A picture of the surface's size with each pixel (premultiplied ARGB32) converted by the
// function; a pixel it gives no colour for stays as the picture was made.
template <typename Convert> Picture fromSurface(cairo_surface_t* surface, Convert convert) {
    // Cairo may hold pending drawing, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Picture picture(w, h);
    for (int y = 0; y < h; ++y) {
        // The stride counts bytes and may exceed four per pixel, so the row is found before the
        // cast.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            if (const std::optional<Rgb> colour = convert(row[x])) {
                picture.set(x, y, avoidKey(*colour));
            }
        }
    }
    return picture;
}

} // namespace

Picture::Picture(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Picture Picture::keyed(cairo_surface_t* surface, Rgb edge, uint32_t leastCoverage) {
    return fromSurface(surface, [edge, leastCoverage](uint32_t p) -> std::optional<Rgb> {
        const uint32_t a = p >> 24;
        // At the default of 128, alpha 127 is dropped and 128 is kept.
        if (a < leastCoverage) {
            return std::nullopt;
        }
        return Rgb{over((p >> 16) & 255, a, edge.r), over((p >> 8) & 255, a, edge.g),
                   over(p & 255, a, edge.b)};
    });
}

Picture Picture::opaque(cairo_surface_t* surface) {
    return fromSurface(surface, [](uint32_t p) -> std::optional<Rgb> {
        return Rgb{static_cast<uint8_t>((p >> 16) & 255), static_cast<uint8_t>((p >> 8) & 255),
                   static_cast<uint8_t>(p & 255)};
    });
}

void Picture::blit(const Picture& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < width_ && dy < height_) {
                set(dx, dy, source.at(sx, sy));
            }
        }
    }
}

// Clips to the target as blit does, whereas blit also copies key pixels and so can cut holes.
void Picture::blitKeyed(const Picture& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            const Rgb c = source.at(sx, sy);
            if (c != kKey && dx >= 0 && dy >= 0 && dx < width_ && dy < height_) {
                set(dx, dy, c);
            }
        }
    }
}

// The rectangle must lie inside the picture, since at() checks no bounds.
Picture Picture::crop(int x, int y, int width, int height) const {
    Picture part(width, height);
    for (int sy = 0; sy < height; ++sy) {
        for (int sx = 0; sx < width; ++sx) {
            part.set(sx, sy, at(x + sx, y + sy));
        }
    }
    return part;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* Picture::toSurface() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            const Rgb c = at(x, y);
            // Alpha is 0 or 255 here, so premultiplied and plain colours coincide.
            row[x] = c == kKey ? 0u : (0xff000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Key pixels are written as plain magenta.
std::vector<uint8_t> Picture::bmp() const {
    const std::string bytes = bmpwriter::file(width_, height_, [this](int32_t x, int32_t y) {
        const Rgb c = at(x, y);
        return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    });
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace assetgen
