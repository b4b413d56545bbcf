#include "FontMaker.h"

#include "Canvas.h"
#include "Geometry.h"
#include "Painter.h"
#include "Theme.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {

constexpr int kAtlasWidth = 512;

// Every byte a text of the game can hold: printable ASCII and the Latin-1 letters and signs, which
// names and countries are typed in. The double quote cannot be written inside an XML value, so it
// has no glyph (no text of the game uses it, and the name entry keeps only what the font draws).
bool hasGlyph(int c) {
    return (c >= 32 && c <= 126 && c != '"') || (c >= 160 && c <= 255);
}

// The Latin-1 byte as the UTF-8 text Cairo draws for it. The soft hyphen is invisible in some
// faces; a typed one shows as the hyphen it stands for.
std::string utf8(int c) {
    constexpr int softHyphen = 0xad;
    if (c == softHyphen) {
        c = '-';
    }
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    return {static_cast<char>(0xc0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3f))};
}

// A character the face lacks would be drawn as its empty box: the data would then show a box
// where the player typed a letter.
void requireGlyph(cairo_t* cr, int c, const std::string& fontName) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const std::string text = utf8(c);
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(cr), 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
        nullptr, nullptr, nullptr);
    const bool found = status == CAIRO_STATUS_SUCCESS && count == 1 && glyphs[0].index != 0;
    cairo_glyph_free(glyphs);
    if (!found) {
        throw std::runtime_error("font " + fontName + " has no glyph for character " + std::to_string(c));
    }
}

struct Cell {
    int c;
    int x;
    int y;
    int w;
};

} // namespace

void FontMaker::generate() {
    using namespace theme;
    const Rgb o = kOutline;
    make({"comic_small", fonts_.comic(), 15, {232, 255, 246}, {150, 232, 210}, 1.3, o});
    make({"comic_red", fonts_.comic(), 24, {255, 150, 110}, kRed, 1.8, o});
    make({"hint", fonts_.sans(), 11, kHintText, kHintText, 0, kHintBox});
    make({"hud_digits", fonts_.monoBold(), 20, {200, 255, 150}, kCyan, 1.6, o});
    make({"bonus", fonts_.comic(), 19, {240, 250, 246}, {170, 225, 215}, 1.6, o});
    make({"menu_normal", fonts_.comic(), 26, kCopperLight, kCopper, 2.0, o, Style::Bullet::bud});
    make({"menu_over", fonts_.comic(), 26, {235, 255, 200}, kLime, 2.0, o, Style::Bullet::blossom});
    make({"hs_row", fonts_.comic(), 18, kText, {170, 205, 200}, 1.4, o});
    make({"hs_row_sel", fonts_.comic(), 18, {255, 240, 170}, kGold, 1.4, o});
    make({"hs_small", fonts_.sans(), 11, {190, 240, 235}, {150, 220, 215}, 1.0, o});
    make({"hs_small_gray", fonts_.sans(), 11, {128, 146, 150}, {108, 124, 128}, 1.0, o});
    // Small enough for an e-mail address of some 32 characters in a field on the board.
    make({"entry", fonts_.comic(), 16, kText, {180, 235, 220}, 1.4, o});
    // The same glyphs in warning red: a full field flashes in it when it refuses a character.
    make({"entry_full", fonts_.comic(), 16, {255, 190, 160}, kRed, 1.4, o});
}

void FontMaker::make(const Style& style) {
    Canvas probe(1, 1);
    cairo_t* pcr = probe.cr();
    cairo_set_font_face(pcr, style.face);
    cairo_set_font_size(pcr, style.size);
    cairo_font_extents_t fe;
    cairo_font_extents(pcr, &fe);
    const int pad = static_cast<int>(std::ceil(style.outline));
    const int height = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
    const double baseline = pad + std::round(fe.ascent);

    FontMetrics metrics;
    metrics.name = style.name;
    metrics.height = height;
    std::vector<Cell> cells;
    int x = 0;
    int y = 0;
    for (int c = 0; c < 256; ++c) {
        if (!hasGlyph(c)) {
            continue;
        }
        requireGlyph(pcr, c, style.name);
        cairo_text_extents_t te;
        cairo_text_extents(pcr, utf8(c).c_str(), &te);
        const int w = std::max(1, static_cast<int>(std::lround(te.x_advance + style.outline)));
        if (x + w > kAtlasWidth) {
            x = 0;
            y += height;
        }
        cells.push_back({c, x, y, w});
        metrics.widths[static_cast<size_t>(c)] = w;
        metrics.x[static_cast<size_t>(c)] = x;
        metrics.y[static_cast<size_t>(c)] = y;
        x += w;
    }
    if (style.bullet != Style::Bullet::none) {
        const int w = geometry::kMenuBulletWidth;
        if (x + w > kAtlasWidth) {
            x = 0;
            y += height;
        }
        const auto c = static_cast<unsigned char>(geometry::kMenuBullet);
        cells.push_back({c, x, y, w});
        metrics.widths[c] = w;
        metrics.x[c] = x;
        metrics.y[c] = y;
    }
    const int atlasHeight = y + height;

    Canvas atlas(kAtlasWidth, atlasHeight);
    cairo_t* cr = atlas.cr();
    cairo_set_font_face(cr, style.face);
    cairo_set_font_size(cr, style.size);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    std::string fnt = "<FontData font.height=\"" + std::to_string(height) + "\" font.image=\"font_" +
                      style.name + ".bmp\">\n";
    for (const Cell& cell : cells) {
        const std::string value(1, static_cast<char>(cell.c));
        fnt += "<Symbol c=\"" + value + "\" p=\"" + std::to_string(cell.x) + " " + std::to_string(cell.y) +
               "\" w=\"" + std::to_string(cell.w) + "\" i=\"0\"/>\n";
        if (cell.c == static_cast<unsigned char>(geometry::kMenuBullet)) {
            const Painter painter(atlas, fonts_);
            const double cx = cell.x + geometry::kMenuBulletCentre;
            const double cy = cell.y + height / 2.0;
            if (style.bullet == Style::Bullet::bud) {
                painter.bud(cx, cy);
            } else {
                painter.blossom(cx, cy, 10);
            }
            continue;
        }
        cairo_save(cr);
        cairo_rectangle(cr, cell.x, cell.y, cell.w, height);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cell.x + style.outline / 2, cell.y + baseline);
        cairo_text_path(cr, utf8(cell.c).c_str());
        if (style.outline > 0) {
            atlas.colour(theme::kOutline);
            cairo_set_line_width(cr, style.outline * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cell.y + pad, 0, cell.y + baseline);
        cairo_pattern_add_color_stop_rgb(g, 0, style.top.r / 255.0, style.top.g / 255.0, style.top.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, style.bottom.r / 255.0, style.bottom.g / 255.0,
                                         style.bottom.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    fnt += "</FontData>\n";
    // Without an outline the glyphs are drawn only on their own box, of the background's colour:
    // every trace of coverage can be kept, so thin strokes (a small hyphen) do not vanish.
    constexpr uint32_t anyCoverage = 1;
    metrics.atlas =
        style.outline > 0 ? atlas.keyed(style.background) : atlas.keyed(style.background, anyCoverage);
    data_.writePicture("font_" + style.name + ".bmp", metrics.atlas);
    data_.writeText("data", style.name + ".fnt", fnt);
    data_.addFont(std::move(metrics));
}

} // namespace assetgen
