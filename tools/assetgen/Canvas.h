#pragma once

#include "Picture.h"

#include <cairo.h>

#include <string_view>

namespace assetgen {

// A transparent ARGB drawing surface with its Cairo context, freed together.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void clear();
    void paintPicture(const Picture& picture, double x, double y);

    void colour(Rgb c, double alpha = 1.0) const;
    void roundedRect(double x, double y, double w, double h, double r) const;
    // Text with its baseline-left at (x, y); returns the advance.
    double text(cairo_font_face_t* face, double size, double x, double y, std::string_view s) const;
    double textWidth(cairo_font_face_t* face, double size, std::string_view s) const;
    // Text centred on x with a dark outline under a solid fill, the game's lettering style.
    void outlinedText(cairo_font_face_t* face, double size, double cx, double y, std::string_view s, Rgb fill,
                      Rgb outline, double outlineWidth) const;

    Picture keyed(Rgb edge, uint32_t leastCoverage = 128) const {
        return Picture::keyed(surface_, edge, leastCoverage);
    }
    Picture opaque() const { return Picture::opaque(surface_); }

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace assetgen
