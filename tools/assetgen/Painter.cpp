/*
 * Draws the building blocks of the game's screens with cairo: backdrops, panels, frames, buttons,
 * traces, sparks, flowers and outlined lettering. Each method paints straight onto the canvas c_
 * at the coordinates it is given, and lettering takes its face from fonts_. Depth comes from
 * order: a dark outline goes down first, then the fill, then rims and highlights. The cairo
 * context is shared, and line width, cap and source stay as the last method left them, so a method
 * sets what it depends on; backdrop alone also restores the state it found.
 */
#include "Painter.h"

#include "Theme.h"

#include <cmath>

namespace assetgen {

namespace {

// Theme colours have channels from 0 to 255 and cairo wants 0 to 1. Alpha is already on cairo's
// scale.
void gradientStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

} // namespace

void Painter::backdrop(geometry::Box box, uint32_t seed) const {
    cairo_t* cr = c_.cr();
    cairo_save(cr);
    // The traces below may wander out of the box, so the clip has to be set before they are drawn.
    // The restore at the end lifts it and also resets cap and join.
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(box.x + box.w * 0.5, box.y + box.h * 0.4, 10,
                                                     box.x + box.w * 0.5, box.y + box.h * 0.5, box.w * 0.75);
    gradientStop(g, 0, theme::kPlate);
    gradientStop(g, 1, theme::kVoid);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Faint dead traces: runs along a 16-pixel grid with 45-degree corners.
    Lcg rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One trace for each 5000 square pixels: 640 x 480 gives 61, and a box smaller than 5000 gets
    // none. The random draws are taken in a fixed order, so one more draw in here would change all
    // the traces that follow.
    for (int i = 0; i < box.w * box.h / 5000; ++i) {
        double x = box.x + rng.range(0, box.w / 16) * 16;
        double y = box.y + rng.range(0, box.h / 16) * 16;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        for (int seg = 0; seg < 3; ++seg) {
            const int dir = rng.range(0, 3);
            const double len = rng.range(2, 7) * 16;
            const double dx[4] = {1, 0, -1, 0};
            const double dy[4] = {0, 1, 0, -1};
            x += dx[dir] * len;
            y += dy[dir] * len;
            cairo_line_to(cr, x, y);
            // Cuts the corner with a diagonal of 8 pixels each way: a run to the right (1, 0)
            // continues by +8, -8. The next run thus lies half a grid step off the last one.
            x += 8 * (dx[dir] + dy[dir]);
            y += 8 * (dy[dir] - dx[dir]);
            cairo_line_to(cr, x, y);
        }
        c_.colour(theme::kCopperDark, 0.25 + 0.2 * rng.unit());
        cairo_set_line_width(cr, rng.range(0, 1) == 0 ? 2 : 3);
        cairo_stroke(cr);
        // A solder pad closes the trace: a copper disc with a small dark hole on top.
        cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
        c_.colour(theme::kCopperDark, 0.7);
        cairo_fill(cr);
        cairo_arc(cr, x, y, 1.2, 0, 2 * M_PI);
        c_.colour(theme::kVoid);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Painter::boardSockets() const {
    cairo_t* cr = c_.cr();
    c_.colour(theme::kPlateDeep);
    cairo_rectangle(cr, 0, 0, geometry::kBoard, geometry::kBoard);
    cairo_fill(cr);
    for (int row = 0; row < 15; ++row) {
        for (int col = 0; col < 15; ++col) {
            const double x = col * 32;
            const double y = row * 32;
            c_.colour(theme::kVoid);
            // A socket is inset 2 pixels, leaving a 4-pixel web between neighbours. The dot at the
            // cell's corner has a radius of 1.5, so it stays on the web and later sockets do not
            // paint over it.
            cairo_rectangle(cr, x + 2, y + 2, 28, 28);
            cairo_fill(cr);
            c_.colour(theme::kGrid, 0.8);
            cairo_set_line_width(cr, 1);
            // The half-pixel offset centres the one-pixel line on a pixel row; on whole
            // coordinates it would blur over two.
            cairo_rectangle(cr, x + 2.5, y + 2.5, 27, 27);
            cairo_stroke(cr);
            cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
            c_.colour(theme::kCopperDark, 0.6);
            cairo_fill(cr);
        }
    }
}

void Painter::sidePanel(geometry::Box box) const {
    cairo_t* cr = c_.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(box.x, 0, box.x + box.w, 0);
    gradientStop(g, 0, theme::kPanelLight);
    gradientStop(g, 0.15, theme::kPanel);
    gradientStop(g, 1, theme::kPlateDeep);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Copper rail along the board's edge.
    c_.colour(theme::kOutline);
    cairo_rectangle(cr, box.x, box.y, 4, box.h);
    cairo_fill(cr);
    c_.colour(theme::kCopper);
    // Two pixels of copper within the four of outline, so a dark pixel remains on either side.
    cairo_rectangle(cr, box.x + 1, box.y, 2, box.h);
    cairo_fill(cr);
}

void Painter::title(double cx, double baseline, double size) const {
    cairo_t* cr = c_.cr();
    cairo_font_face_t* face = fonts_.comic();
    const std::string text = "Gridbloom";
    const double w = c_.textWidth(face, size, text);
    // A whole-pixel start gives the glow, the outline and the fill the same crisp position.
    const double x = std::round(cx - w / 2);
    // A soft glow: many widening strokes, each faint.
    for (int i = 8; i >= 1; --i) {
        const double width = size * 0.045 * i;
        const double alpha = 0.035;
        cairo_new_path(cr);
        cairo_move_to(cr, x, baseline);
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, size);
        cairo_text_path(cr, text.c_str());
        c_.colour(theme::kLime, alpha);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    // Relies on the font face and size set in the loop above, which are still in force.
    cairo_text_path(cr, text.c_str());
    c_.colour(theme::kOutline);
    cairo_set_line_width(cr, std::max(2.5, size * 0.12));
    // The path is kept for the fill, which then hides the inner half of the outline. At size 60
    // the stroke is 7.2 wide and 3.6 of it shows around the letters.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
    gradientStop(g, 0, theme::kCore);
    gradientStop(g, 0.35, theme::kLime);
    gradientStop(g, 1, theme::kCyan);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void Painter::label(double cx, double baseline, double size, std::string_view text, Rgb fill) const {
    // The outline grows with the text but never drops below 1.2, the value reached at size 15.
    c_.outlinedText(fonts_.comic(), size, cx, baseline, text, fill, theme::kOutline,
                    std::max(1.2, size * 0.08));
}

void Painter::frameBox(geometry::Box b) const {
    cairo_t* cr = c_.cr();
    // The outline reaches 2 pixels beyond the box on each side, so the caller has to leave that
    // much room.
    c_.roundedRect(b.x - 2, b.y - 2, b.w + 4, b.h + 4, 6);
    c_.colour(theme::kOutline);
    cairo_fill(cr);
    c_.roundedRect(b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    gradientStop(g, 0, theme::kVoid);
    gradientStop(g, 1, {8, 26, 30});
    cairo_set_source(cr, g);
    // Preserving the path lets the copper rim follow exactly the edge that was just filled.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    c_.colour(theme::kCopper);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    c_.colour(theme::kCopperLight, 0.8);
    // A small rivet in each corner, 4 pixels in from both edges.
    for (double x : {b.x + 4.0, b.x + b.w - 4.0}) {
        for (double y : {b.y + 4.0, b.y + b.h - 4.0}) {
            cairo_arc(cr, x, y, 1.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}

void Painter::panel(geometry::Box b) const {
    cairo_t* cr = c_.cr();
    // Unlike frameBox, the panel keeps its outline inside the box; the rim and the faint inner
    // line follow at insets of 3 and 7 pixels.
    c_.roundedRect(b.x, b.y, b.w, b.h, 12);
    c_.colour(theme::kOutline);
    cairo_fill(cr);
    c_.roundedRect(b.x + 3, b.y + 3, b.w - 6, b.h - 6, 10);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    gradientStop(g, 0, theme::kPanelLight);
    gradientStop(g, 0.3, theme::kPanel);
    gradientStop(g, 1, theme::kPlateDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference, so this only gives up ours and the pattern may go
    // while it is still the current source.
    cairo_pattern_destroy(g);
    c_.colour(theme::kCopper);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c_.roundedRect(b.x + 7, b.y + 7, b.w - 14, b.h - 14, 7);
    c_.colour(theme::kCyan, 0.18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Painter::button(geometry::Box b, std::string_view text, Look look, double glow) const {
    cairo_t* cr = c_.cr();
    // A pressed button moves its face and text one pixel right and down. The face also loses that
    // pixel in width and height, so its right and bottom edges stay where they were.
    const double shift = look == Look::Pressed ? 1 : 0;
    c_.roundedRect(b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 7);
    c_.colour(theme::kOutline);
    cairo_fill(cr);
    c_.roundedRect(b.x + 2 + shift, b.y + 2 + shift, b.w - 4 - shift, b.h - 4 - shift, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    if (look == Look::Pressed) {
        gradientStop(g, 0, {30, 90, 60});
        gradientStop(g, 1, {14, 60, 56});
    } else if (look == Look::Over) {
        // glow counts only for the Over look and is meant to run from 0 to 1: it lifts the green
        // from 100 to 120 and the rim's alpha from 0.7 to 1.0. Varying it makes the button pulse.
        gradientStop(g, 0, {44, static_cast<uint8_t>(100 + 20 * glow), 100});
        gradientStop(g, 0.5, {24, 66, 70});
        gradientStop(g, 1, {12, 38, 42});
    } else {
        gradientStop(g, 0, {34, 76, 84});
        gradientStop(g, 0.5, {18, 48, 56});
        gradientStop(g, 1, {10, 30, 36});
    }
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    const Rgb edge = look == Look::Normal ? theme::kCopper : theme::kLime;
    c_.colour(edge, look == Look::Over ? 0.7 + 0.3 * glow : 1.0);
    cairo_set_line_width(cr, look == Look::Normal ? 1.5 : 2.0);
    cairo_stroke(cr);
    const Rgb fill = look == Look::Normal ? theme::kText : Rgb{220, 255, 170};
    // The text scales with the button, and its baseline sits 0.36 of the size below the middle so
    // that the capitals look centred. A height of 50 gives size 26 and a baseline 9.36 below the
    // centre.
    const double size = b.h * 0.52;
    c_.outlinedText(fonts_.comic(), size, b.x + b.w / 2.0 + shift, b.y + b.h / 2.0 + size * 0.36 + shift,
                    text, fill, theme::kOutline, 1.4);
}

void Painter::field(geometry::Box b) const {
    cairo_t* cr = c_.cr();
    // The dark edge lies one pixel outside the box; the rim is drawn within it.
    c_.roundedRect(b.x - 1, b.y - 1, b.w + 2, b.h + 2, 5);
    c_.colour(theme::kOutline);
    cairo_fill(cr);
    c_.roundedRect(b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 4);
    c_.colour(theme::kVoid);
    cairo_fill_preserve(cr);
    c_.colour(theme::kCopper, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Painter::horizontalTrace(double x0, double x1, double y) const {
    cairo_t* cr = c_.cr();
    // Other methods leave round caps set. Butt caps make the trace end exactly at x0 and x1.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // The same line is stroked from wide to narrow, each pass covering the middle of the last: 1.5
    // pixels of outline and 1.5 of copper stay visible on each side of the highlight.
    for (auto [width, colour] : {std::pair{7.0, theme::kOutline}, std::pair{4.0, theme::kCopper},
                                 std::pair{1.0, theme::kCopperLight}}) {
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        c_.colour(colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

void Painter::verticalTrace(double x, double y0, double y1) const {
    cairo_t* cr = c_.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Same layers as horizontalTrace. Where two traces cross, the one drawn later runs over the
    // other.
    for (auto [width, colour] : {std::pair{7.0, theme::kOutline}, std::pair{4.0, theme::kCopper},
                                 std::pair{1.0, theme::kCopperLight}}) {
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x, y1);
        c_.colour(colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

void Painter::sparks(double x0, double x1, double y, double phase, int count, bool rightwards) const {
    cairo_t* cr = c_.cr();
    const double length = x1 - x0;
    for (int k = 0; k < count; ++k) {
        // Sparks are spread evenly and wrap at the end: phase 0.75 with two sparks puts them at
        // 0.75 and 0.25. Phases 0 and 1 give the same picture, so an animation over that range
        // loops without a jump.
        double f = std::fmod(phase + static_cast<double>(k) / count, 1.0);
        if (!rightwards) {
            // Mirrored, so that a rising phase moves the sparks to the left.
            f = 1.0 - f;
        }
        const double x = x0 + f * length;
        // The tail points against the motion. It is 26 pixels long and not clipped, so near the
        // starting end it reaches past the line.
        const double dir = rightwards ? -1 : 1;
        cairo_pattern_t* tail = cairo_pattern_create_linear(x, y, x + dir * 26, y);
        gradientStop(tail, 0, theme::kLime, 0.9);
        gradientStop(tail, 1, theme::kCyan, 0.0);
        cairo_set_source(cr, tail);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + dir * 26, y);
        cairo_stroke(cr);
        cairo_pattern_destroy(tail);
        // The halo is drawn after the tail and covers its blunt bright end.
        cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, 0, x, y, 9);
        gradientStop(halo, 0, theme::kCore, 1.0);
        gradientStop(halo, 0.3, theme::kLime, 0.8);
        gradientStop(halo, 1, theme::kCyan, 0.0);
        cairo_set_source(cr, halo);
        cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
    }
}

void Painter::blossom(double cx, double cy, double r) const {
    cairo_t* cr = c_.cr();
    // The glow reaches 1.8 times r, so the flower needs that much space around its centre.
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 1.8);
    gradientStop(halo, 0, theme::kLime, 0.35);
    gradientStop(halo, 1, theme::kCyan, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, cx, cy, r * 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // All outlines are drawn before any fill. In a single pass the outline of one petal would cut
    // across the petal before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * 2 * M_PI / 5);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -0.62 * r, -0.33 * r, -0.43 * r, -0.95 * r, 0, -r);
            cairo_curve_to(cr, 0.43 * r, -0.95 * r, 0.62 * r, -0.33 * r, 0, 0);
            // The path is not part of the saved state, so the rotated petal survives the restore.
            // Stroke width and gradient then work in unrotated coordinates, where cx and cy are
            // the flower's centre.
            cairo_restore(cr);
            if (pass == 0) {
                c_.colour(theme::kOutline);
                cairo_set_line_width(cr, std::max(2.0, r * 0.18));
                cairo_stroke(cr);
            } else {
                cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
                gradientStop(g, 0, {255, 255, 255});
                gradientStop(g, 0.35, theme::kLime);
                gradientStop(g, 1, theme::kCyan);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
        }
    }
    // The disc hides the point where the petals meet, so it has to come last.
    cairo_arc(cr, cx, cy, r * 0.28, 0, 2 * M_PI);
    c_.colour(theme::kGold);
    cairo_fill(cr);
}

void Painter::bud(double cx, double cy) const {
    cairo_t* cr = c_.cr();
    // Nested discs: radius 8 under 6 leaves a dark ring of 2 pixels, and the smallest marks the
    // centre.
    cairo_arc(cr, cx, cy, 8, 0, 2 * M_PI);
    c_.colour(theme::kOutline);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 6, 0, 2 * M_PI);
    c_.colour(theme::kCopper);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 2.2, 0, 2 * M_PI);
    c_.colour(theme::kCopperDark);
    cairo_fill(cr);
}

} // namespace assetgen
