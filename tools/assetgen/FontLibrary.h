#pragma once

#include <cairo.h>

#include <map>
#include <string>

namespace assetgen {

// The installed font files the art is lettered with, found through fontconfig. A missing family is
// an error: fontconfig would otherwise hand back a look-alike and the data would change silently.
class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    cairo_font_face_t* comic();    // Comic Neue Bold
    cairo_font_face_t* sans();     // DejaVu Sans
    cairo_font_face_t* sansBold(); // DejaVu Sans Bold
    cairo_font_face_t* monoBold(); // DejaVu Sans Mono Bold

private:
    cairo_font_face_t* face(const std::string& family, const std::string& style);
    std::map<std::string, cairo_font_face_t*> faces_;
};

} // namespace assetgen
