#pragma once

#include "DataSet.h"
#include "FontLibrary.h"

#include <string>

namespace assetgen {

// Bitmap fonts: every printable ASCII and Latin-1 glyph rasterised into one keyed picture plus its
// ".fnt" (which names each glyph by its Latin-1 byte).
class FontMaker {
public:
    struct Style {
        std::string name;
        cairo_font_face_t* face = nullptr;
        double size = 16;
        Rgb top;        // fill colour at the top of the glyphs
        Rgb bottom;     // ... and at the baseline
        double outline; // dark outline width in pixels; 0 for none
        Rgb background; // what anti-aliased edges are composited over
        enum class Bullet { none, bud, blossom };
        Bullet bullet = Bullet::none; // the menu's bullet glyph, closed or opened
    };

    FontMaker(DataSet& data, FontLibrary& fonts) : data_(data), fonts_(fonts) {}
    void generate();
    void make(const Style& style);

private:
    DataSet& data_;
    FontLibrary& fonts_;
};

} // namespace assetgen
