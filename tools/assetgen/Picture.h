#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kKey{255, 0, 255};

// A 24-bit picture as the game stores it: magenta is transparent, every other colour opaque.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Rgb fill = kKey);

    // Anti-aliased pixels are composited over `edge` (the outline or the background the picture is
    // drawn on) and then cut at half coverage, so no key-coloured fringe can survive. A picture
    // only ever drawn on a background of exactly that colour may keep less coverage.
    static Picture keyed(cairo_surface_t* surface, Rgb edge, uint32_t leastCoverage = 128);
    // For pictures that cover their whole area: alpha is ignored.
    static Picture opaque(cairo_surface_t* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, Rgb c) { pixels_[static_cast<std::size_t>(y) * width_ + x] = c; }

    void blit(const Picture& source, int x, int y);
    // As the game blits: key-coloured source pixels leave the target unchanged.
    void blitKeyed(const Picture& source, int x, int y);
    Picture crop(int x, int y, int width, int height) const;
    // Premultiplied ARGB copy with the key as transparent, for composing review sheets.
    cairo_surface_t* toSurface() const;
    // The file bytes: BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, rows bottom-up, padded to 4.
    std::vector<uint8_t> bmp() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

} // namespace assetgen
