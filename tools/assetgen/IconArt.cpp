/*
 * Paints one icon, a five-petalled flower over crossing lines on a square plate, and writes it in
 * several sizes, both as keyed pictures through the data set and as PNG files in an icon theme
 * tree. Each size is drawn afresh from shapes instead of being scaled from a picture, which lets
 * small icons drop details and keep minimum stroke widths. The order in paintIcon matters, as
 * plate, lines and flower each cover part of what was painted before.
 */
#include "IconArt.h"

#include "Canvas.h"
#include "Theme.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

// Rgb channels run from 0 to 255, while cairo expects 0 to 1.
void stop(cairo_pattern_t* p, double at, Rgb c) {
    cairo_pattern_add_color_stop_rgb(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Drawn on a 32-unit tile scaled to the icon; the smaller sizes drop the fine details and keep
// their strokes at least a pixel or two wide.
class IconPainter {
public:
    // u_ is the length of one tile unit in pixels: 0.5 for a 16-pixel icon, 1.5 for 48. The canvas
    // is only referenced and must outlive the painter.
    IconPainter(const Canvas& canvas, int size)
        : c_(canvas), cr_(canvas.cr()), u_(size / 32.0), size_(size) {}

    void plate() const {
        const double r = std::max(2.0, 4 * u_);
        c_.roundedRect(0, 0, size_, size_, r);
        c_.colour(theme::kOutline);
        cairo_fill(cr_);
        // The lighter plate is inset by this much, leaving the dark one visible as a rim: 1.8
        // pixels at size 48, and held at 1 for size 16, where the formula gives 0.6. The corner
        // radius shrinks by the same amount to keep the rim even around the corners.
        const double edge = std::max(1.0, 1.2 * u_);
        c_.roundedRect(edge, edge, size_ - 2 * edge, size_ - 2 * edge, std::max(1.0, r - edge));
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, size_, size_);
        stop(g, 0, theme::kPlateLight);
        stop(g, 0.45, theme::kPlate);
        stop(g, 1, theme::kPlateDeep);
        cairo_set_source(cr_, g);
        cairo_fill(cr_);
        cairo_pattern_destroy(g);
        if (size_ < 48) {
            return;
        }
        for (double x : {5.5, 26.5}) {
            for (double y : {5.5, 26.5}) {
                cairo_arc(cr_, x * u_, y * u_, 1.6 * u_, 0, 2 * M_PI);
                c_.colour(theme::kCopperDark);
                // The fill that follows covers the inner half of this stroke, so just the outer
                // half remains as a ring.
                cairo_set_line_width(cr_, std::max(1.0, u_));
                cairo_stroke_preserve(cr_);
                c_.colour(theme::kPlateDeep);
                cairo_fill(cr_);
            }
        }
    }

    // A lit junction: traces from the left, right and bottom edges meeting under the blossom.
    void trace() const {
        // Butt caps end the lines exactly at the inset; round or square ones would run over the
        // plate's rim.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        const double inset = std::max(1.0, 1.2 * u_);
        // The path is rebuilt for each layer because cairo_stroke consumes it.
        auto path = [&] {
            cairo_new_path(cr_);
            cairo_move_to(cr_, inset, 16 * u_);
            cairo_line_to(cr_, size_ - inset, 16 * u_);
            cairo_move_to(cr_, 16 * u_, 16 * u_);
            cairo_line_to(cr_, 16 * u_, size_ - inset);
        };
        path();
        c_.colour(theme::kOutline);
        // The layers narrow as they stack up. At size 32 they are 10, 7 and 2.6 pixels wide, so
        // 1.5 pixels of the dark one show on each side of the coloured one.
        cairo_set_line_width(cr_, std::max(4.0, 10 * u_));
        cairo_stroke(cr_);
        path();
        cairo_pattern_t* g = cairo_pattern_create_linear(0, size_, size_, 0);
        stop(g, 0, theme::kLime);
        stop(g, 1, theme::kCyan);
        cairo_set_source(cr_, g);
        cairo_set_line_width(cr_, std::max(2.0, 7 * u_));
        cairo_stroke(cr_);
        cairo_pattern_destroy(g);
        if (size_ >= 32) {
            path();
            c_.colour(theme::kCore, 0.9);
            cairo_set_line_width(cr_, 2.6 * u_);
            cairo_stroke(cr_);
        }
    }

    void blossom() const {
        const double cx = 16 * u_;
        const double cy = 16 * u_;
        // Small icons get a slightly larger flower: at size 24 the radius is 8.6 pixels instead of
        // 7.9.
        const double r = (size_ >= 32 ? 10.5 : 11.5) * u_;
        if (size_ >= 48) {
            cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 1.3);
            cairo_pattern_add_color_stop_rgba(halo, 0, theme::kLime.r / 255.0, 1, theme::kLime.b / 255.0,
                                              0.45);
            // The halo reaches zero opacity exactly at the radius of the disc it fills, so no edge
            // shows.
            cairo_pattern_add_color_stop_rgba(halo, 1, theme::kCyan.r / 255.0, theme::kCyan.g / 255.0,
                                              theme::kCyan.b / 255.0, 0.0);
            cairo_set_source(cr_, halo);
            cairo_arc(cr_, cx, cy, r * 1.3, 0, 2 * M_PI);
            cairo_fill(cr_);
            cairo_pattern_destroy(halo);
        }
        // Round petals: a scalloped outline first, then the fills over it.
        for (int pass = 0; pass < 2; ++pass) {
            // Finishing the petals one at a time would lay each dark outline over the fill of the
            // petal before it, as neighbours overlap.
            for (int i = 0; i < 5; ++i) {
                petal(cx, cy, r, i);
                if (pass == 0) {
                    c_.colour(theme::kOutline);
                    // The later fills hide the part of the stroke inside the petals. At size 32
                    // the width is 10.5 * 0.22 = 2.3 pixels, of which about 1.2 stay visible.
                    cairo_set_line_width(cr_, std::max(2.0, r * 0.22));
                    cairo_stroke(cr_);
                } else {
                    // Centred on the flower and not on the petal, so the colours run on unbroken
                    // from one petal to the next.
                    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
                    stop(g, 0, {255, 255, 255});
                    stop(g, 0.45, theme::kLime);
                    stop(g, 1, theme::kCyan);
                    cairo_set_source(cr_, g);
                    cairo_fill(cr_);
                    cairo_pattern_destroy(g);
                }
            }
        }
        cairo_arc(cr_, cx, cy, std::max(1.5, r * 0.3), 0, 2 * M_PI);
        c_.colour(theme::kGold);
        cairo_fill_preserve(cr_);
        c_.colour(theme::kOutline, 0.7);
        cairo_set_line_width(cr_, std::max(0.8, r * 0.06));
        cairo_stroke(cr_);
        if (size_ >= 48) {
            cairo_arc(cr_, cx - r * 0.08, cy - r * 0.08, r * 0.12, 0, 2 * M_PI);
            c_.colour(theme::kCore);
            cairo_fill(cr_);
        }
    }

private:
    // One petal, the first pointing up-right so the blossom does not sit square on the traces.
    void petal(double cx, double cy, double r, int i) const {
        // Angles grow clockwise, as y points down, and -90 degrees is up. The petals stand at -54,
        // 18, 90, 162 and 234 degrees, which puts a gap at the top and one petal straight down.
        const double a = i * 2 * M_PI / 5 - M_PI / 2 + M_PI / 5;
        cairo_new_path(cr_);
        // 0.56 and 0.44 add up to 1, so each petal just touches the circle of radius r, where the
        // fill gradient ends. Change them together.
        cairo_arc(cr_, cx + 0.56 * r * std::cos(a), cy + 0.56 * r * std::sin(a), 0.44 * r, 0, 2 * M_PI);
    }

    const Canvas& c_;
    cairo_t* cr_;
    double u_;
    int size_;
};

void paintIcon(const Canvas& canvas, int size) {
    const IconPainter painter(canvas, size);
    painter.plate();
    painter.trace();
    painter.blossom();
}

} // namespace

Picture IconArt::icon(int size) {
    Canvas c(size, size);
    paintIcon(c, size);
    // The key background is the colour of the plate's rim, so the soft pixels of the rounded
    // corners blend into it without a light fringe.
    return c.keyed(theme::kOutline);
}

// Size 48 goes to hicolor/48x48/apps below the folder. These files are written straight from the
// cairo surface, without the keying done in icon(), and do not pass through the data set, so
// files() does not list them.
void IconArt::writeThemeIcons(const std::filesystem::path& folder) {
    for (int size : kThemeSizes) {
        const std::string name = std::to_string(size);
        const std::filesystem::path apps = folder / "hicolor" / (name + "x" + name) / "apps";
        std::filesystem::create_directories(apps);
        Canvas c(size, size);
        paintIcon(c, size);
        const std::filesystem::path file = apps / "gridbloom.png";
        if (cairo_surface_write_to_png(c.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot write " + file.string());
        }
    }
}

void IconArt::generate() {
    for (int size : kSizes) {
        data_.writePicture("icon_" + std::to_string(size) + ".bmp", icon(size));
    }
}

} // namespace assetgen
