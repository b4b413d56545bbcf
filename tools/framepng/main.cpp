// framepng FRAME.bmp PICTURE.png: a frame the whole-game tests wrote, read with the game's own BMP
// decoder, written as an opaque PNG with Cairo, for the README's screenshots (make screenshots).
#include "media/Bitmap.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, not an error, so main notices only through
// the result of decoding.
std::vector<std::uint8_t> readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool writePng(const Bitmap& picture, const char* path) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width(), picture.height());
    // Cairo wants a flush before its pixels are touched directly, and the mark_dirty call below
    // once they have changed.
    cairo_surface_flush(surface);
    std::uint8_t* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::int32_t y = 0; y < picture.height(); ++y) {
        // Rows are stepped by Cairo's stride, which may be wider than the pixels need; the cast
        // widens y before the multiplication.
        auto* row = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::int32_t x = 0; x < picture.width(); ++x) {
            const std::uint8_t* bgr = picture.pixel(x, y);
            // Blue, green, red bytes 0x10, 0x20, 0x30 become 0x00302010. RGB24 ignores the top
            // byte, so no alpha reaches the PNG.
            row[x] = (std::uint32_t{bgr[2]} << 16) | (std::uint32_t{bgr[1]} << 8) | bgr[0];
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FRAME.bmp PICTURE.png\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> bytes = readFile(argv[1]);
    const std::optional<Bitmap> picture = Bitmap::decode(bytes);
    // Status 1 means the picture could not be read or written, while 2 is kept for wrong
    // arguments.
    if (!picture) {
        std::fprintf(stderr, "framepng: %s is not a 24- or 32-bit BMP picture\n", argv[1]);
        return 1;
    }
    if (!writePng(*picture, argv[2])) {
        std::fprintf(stderr, "framepng: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
