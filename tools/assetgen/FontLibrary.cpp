/*
 * Finds fonts through fontconfig and turns them into cairo font faces, each made on first request
 * and taken from the map afterwards. The library owns the faces and releases them when it is
 * destroyed, so callers only borrow the pointers. A failed lookup throws and stores nothing.
 */
#include "FontLibrary.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <stdexcept>

namespace assetgen {

FontLibrary::~FontLibrary() {
    for (auto& [key, face] : faces_) {
        cairo_font_face_destroy(face);
    }
}

cairo_font_face_t* FontLibrary::comic() {
    return face("Comic Neue", "Bold");
}
cairo_font_face_t* FontLibrary::sans() {
    return face("DejaVu Sans", "Book");
}
cairo_font_face_t* FontLibrary::sansBold() {
    return face("DejaVu Sans", "Bold");
}
cairo_font_face_t* FontLibrary::monoBold() {
    return face("DejaVu Sans Mono", "Bold");
}

cairo_font_face_t* FontLibrary::face(const std::string& family, const std::string& style) {
    const std::string key = family + ":" + style;
    if (auto it = faces_.find(key); it != faces_.end()) {
        return it->second;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* found = nullptr;
    // FcFontMatch returns the nearest font it has, so success alone proves nothing and the family
    // name must be compared. The string belongs to match, which is why the pattern is destroyed
    // only after the comparison.
    if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &found) != FcResultMatch ||
        family != reinterpret_cast<const char*>(found)) {
        if (match != nullptr) {
            FcPatternDestroy(match);
        }
        throw std::runtime_error("font family not installed: " + family);
    }
    // Grey-scale anti-aliasing without hinting: the same outlines on every machine.
    FcPatternDel(match, FC_HINTING);
    // Adding appends to the values a pattern already holds, so without the deletion above the
    // earlier hinting value would still come first.
    FcPatternAddBool(match, FC_HINTING, FcFalse);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    faces_[key] = face;
    return face;
}

} // namespace assetgen
