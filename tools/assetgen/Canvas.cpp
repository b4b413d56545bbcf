/*
 * Draws pictures, shapes and text on a Cairo image surface through one context that lives as long
 * as the canvas. Colour, font and path are state of that context, so they persist from one call to
 * the next: roundedRect only builds a path, which the caller then fills or strokes.
 */
#include "Canvas.h"

#include <cmath>
#include <string>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::clear() {
    cairo_save(cr_);
    // CLEAR makes the pixels transparent whatever the source is. Save and restore bring the
    // previous operator back, as later drawing would otherwise erase too.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::paintPicture(const Picture& picture, double x, double y) {
    cairo_surface_t* s = picture.toSurface();
    cairo_set_source_surface(cr_, s, x, y);
    cairo_paint(cr_);
    // The context keeps its own reference to the source surface, so ours can be dropped here.
    cairo_surface_destroy(s);
}

void Canvas::colour(Rgb c, double alpha) const {
    cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) const {
    // Without a new sub-path, a line would run from the current point to the first arc. The
    // straight sides come from Cairo joining each arc to the end of the one before.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

double Canvas::text(cairo_font_face_t* face, double size, double x, double y, std::string_view s) const {
    // A string_view need not end in a null character, which Cairo's text calls require.
    const std::string str(s);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
    cairo_move_to(cr_, x, y);
    cairo_show_text(cr_, str.c_str());
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    return e.x_advance;
}

double Canvas::textWidth(cairo_font_face_t* face, double size, std::string_view s) const {
    const std::string str(s);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    return e.x_advance;
}

void Canvas::outlinedText(cairo_font_face_t* face, double size, double cx, double y, std::string_view s,
                          Rgb fill, Rgb outline, double outlineWidth) const {
    const std::string str(s);
    // Starts on a whole pixel: with cx 100 and a width of 31, 84.5 becomes 85.
    const double x = std::round(cx - textWidth(face, size, s) / 2);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, size);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, str.c_str());
    colour(outline);
    // A stroke lies half inside the path, and the fill painted afterwards covers that half.
    // Doubling the width leaves outlineWidth visible outside the letters.
    cairo_set_line_width(cr_, outlineWidth * 2);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
    colour(fill);
    cairo_fill(cr_);
}

} // namespace assetgen
