/*
 * Draws the frames of every animation onto one tall image, with a caption above each group, and
 * writes it as a BMP file. The image height must be known before the canvas exists, so write()
 * goes through the animations twice: once to add up the rows and once to draw them. Both passes
 * must use the same size formulas, or the drawing would not fit the canvas. An animation needs at
 * least one frame, because the first one sets the scale and cell size for the whole group.
 */
#include "ContactSheet.h"

#include "Canvas.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kWidth = 1800;
constexpr int kMaxFrameHeight = 120;
constexpr int kLabel = 16;
constexpr int kGap = 4;

double scaleFor(const Animation& a) {
    // Shrinks tall frames but does not enlarge small ones: a height of 240 gives 0.5, a height of
    // 60 gives 1.
    return std::min(1.0, static_cast<double>(kMaxFrameHeight) / a.frames.front().height());
}

void checker(const Canvas& c, double x, double y, double w, double h) {
    cairo_t* cr = c.cr();
    for (double yy = 0; yy < h; yy += 8) {
        for (double xx = 0; xx < w; xx += 8) {
            const bool dark = (static_cast<int>(xx / 8) + static_cast<int>(yy / 8)) % 2 == 0;
            cairo_set_source_rgb(cr, dark ? 0.35 : 0.5, dark ? 0.35 : 0.5, dark ? 0.38 : 0.53);
            // Squares at the right and bottom edges are cut to fit: a width of 20 is covered by 8,
            // 8 and 4.
            cairo_rectangle(cr, x + xx, y + yy, std::min(8.0, w - xx), std::min(8.0, h - yy));
            cairo_fill(cr);
        }
    }
}

} // namespace

void ContactSheet::write(const std::string& path) const {
    // First pass: lay out rows to learn the height.
    int height = kGap;
    for (const Animation& a : data_.animations()) {
        const double s = scaleFor(a);
        const int fw = static_cast<int>(a.frames.front().width() * s) + kGap;
        const int fh = static_cast<int>(a.frames.front().height() * s);
        // A frame wider than the sheet still gets one cell per row, which also keeps the division
        // below from dividing by zero. For 240x240 frames, fw is 124 and fh is 120, so 14 fit in a
        // row; 20 frames take 2 rows and add 16 + 2 * 124 + 4 = 268 to the height.
        const int perRow = std::max(1, (kWidth - kGap) / fw);
        const int rows = (static_cast<int>(a.frames.size()) + perRow - 1) / perRow;
        height += kLabel + rows * (fh + kGap) + kGap;
    }
    Canvas c(kWidth, height);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    int y = kGap;
    for (const Animation& a : data_.animations()) {
        const double s = scaleFor(a);
        const int w = a.frames.front().width();
        const int h = a.frames.front().height();
        const int fw = static_cast<int>(w * s) + kGap;
        const int fh = static_cast<int>(h * s);
        const int perRow = std::max(1, (kWidth - kGap) / fw);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.8);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, kGap, y + 12);
        const std::string caption = a.name + "  (" + std::to_string(a.frames.size()) + " x " +
                                    std::to_string(w) + "x" + std::to_string(h) + ", " +
                                    std::to_string(a.delay) + " s)";
        cairo_show_text(cr, caption.c_str());
        y += kLabel;
        for (size_t i = 0; i < a.frames.size(); ++i) {
            // With 14 per row, frame 15 falls in column 1 of the second row, so x is 4 + 124 =
            // 128.
            const int x = kGap + static_cast<int>(i % static_cast<size_t>(perRow)) * fw;
            const int fy = y + static_cast<int>(i / static_cast<size_t>(perRow)) * (fh + kGap);
            checker(c, x, fy, w * s, h * s);
            cairo_surface_t* frame = a.frames[i].toSurface();
            // Limits the shift and scale to this frame; otherwise they would add up from one frame
            // to the next.
            cairo_save(cr);
            cairo_translate(cr, x, fy);
            cairo_scale(cr, s, s);
            cairo_set_source_surface(cr, frame, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(frame);
        }
        const int rows = (static_cast<int>(a.frames.size()) + perRow - 1) / perRow;
        y += rows * (fh + kGap) + kGap;
    }
    const std::vector<uint8_t> bytes = c.opaque().bmp();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since writing to such a stream leaves it
    // failed.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace assetgen
