/*
 * Measures, shortens and draws one line of text with a shared bitmap font, taking each byte as one
 * glyph code. The FontHandle methods first fetch the font through resource(), and without one they
 * draw nothing and measure 0. Fitting and alignment rest on the same width sum, while drawing
 * walks the glyph surfaces and adds the spacing as it goes.
 */
#include "media/FontHandle.h"
#include "2d/Surface.h"
#include "media/FontData.h"
#include <algorithm>
#include <limits>

namespace {

// Positions are summed in 64 bits, so widths, spacings and rectangles read from files cannot
// overflow, and handed to the renderer cut to a range far outside the screen that its drawing
// origin cannot overflow either.
constexpr std::int64_t farOff = std::int64_t{1} << 30;

std::int32_t toCoordinate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -farOff, farOff));
}

std::int32_t byteCount(std::string_view text) {
    return static_cast<std::int32_t>(
        std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
}

// Sums the glyph rectangle widths alone; the font's spacing is not part of it.
std::int64_t textWidth(const FontData& font, std::string_view text) {
    std::int64_t width = 0;
    for (const char c : text) {
        width += font.glyph(static_cast<std::uint8_t>(c)).width;
    }
    return width;
}

void drawGlyphs(const FontData& font, std::int64_t x, std::int64_t y, std::string_view text) {
    std::int64_t advance = 0;
    for (const char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        Surface* glyph = font.glyphSurface(code);
        if (glyph == nullptr) {
            // A code without a surface takes no room at all: neither its width nor its spacing
            // moves the next glyph.
            continue;
        }
        glyph->draw(Point{toCoordinate(x + advance), toCoordinate(y)},
                    Rect{0, 0, glyph->width(), glyph->height()}, 255);
        advance += std::int64_t{font.spacing(code)} + glyph->width();
    }
}

} // namespace

FontHandle::FontHandle() = default;

FontHandle::FontHandle(const std::string& name) : ResourceHandle(name) {}

FontHandle::FontHandle(const FontHandle& other) = default;

FontHandle& FontHandle::operator=(const FontHandle& other) = default;

FontHandle& FontHandle::operator=(const std::string& name) {
    // Named explicitly, because a plain assignment of the name to this object would call this
    // operator again without end.
    ResourceHandle::operator=(name);
    return *this;
}

FontHandle::~FontHandle() = default;

bool FontHandle::hasGlyph(char code) const {
    const FontData* font = resource();
    return font != nullptr && font->glyph(static_cast<std::uint8_t>(code)).width > 0;
}

std::int32_t FontHandle::measure(std::string_view text) const {
    const FontData* font = resource();
    if (font == nullptr) {
        return 0;
    }
    const std::int64_t width = textWidth(*font, text);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(width, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string FontHandle::fitted(std::string_view text, std::int32_t width) const {
    const FontData* font = resource();
    if (font == nullptr || textWidth(*font, text) <= width) {
        return std::string(text);
    }
    // With width 100, an ellipsis 12 wide and glyphs 10 wide, room is 88: eight glyphs use 80, the
    // ninth would reach 90 and ends the loop, so the result measures 92.
    const std::int64_t room = std::int64_t{width} - textWidth(*font, ellipsis);
    // Not even the ellipsis fits, so the result is empty; an exact fit leaves room 0 and goes on.
    if (room < 0) {
        return {};
    }
    std::size_t kept = 0;
    for (std::int64_t used = 0; kept < text.size(); ++kept) {
        used += font->glyph(static_cast<std::uint8_t>(text[kept])).width;
        if (used > room) {
            break;
        }
    }
    // Drops spaces at the cut so the ellipsis follows the last kept word directly.
    while (kept > 0 && text[kept - 1] == ' ') {
        --kept;
    }
    return std::string(text.substr(0, kept)) + std::string(ellipsis);
}

std::int32_t FontHandle::height() const {
    const FontData* font = resource();
    return font == nullptr ? 0 : font->height();
}

std::int32_t FontHandle::drawText(const Rect& rect, std::string_view text, std::int32_t flags) const {
    const FontData* font = resource();
    if (font == nullptr) {
        return 0;
    }
    // Negative when the text is wider than the rectangle, so right-aligned text then starts left
    // of it. For a width of 100 and text of 60, alignRight moves x by 40 and alignCentre by 20.
    const std::int64_t spareWidth = std::int64_t{rect.width} - textWidth(*font, text);
    const std::int64_t spareHeight = std::int64_t{rect.height} - font->height();
    std::int64_t x = rect.x;
    std::int64_t y = rect.y;
    if ((flags & alignRight) != 0) {
        x += spareWidth;
    }
    if ((flags & alignCentre) != 0) {
        x += spareWidth / 2;
    }
    if ((flags & alignBottom) != 0) {
        y += spareHeight;
    }
    if ((flags & alignMiddle) != 0) {
        y += spareHeight / 2;
    }
    drawGlyphs(*font, x, y, text);
    // Counts the bytes of the text, including those that had no glyph to draw.
    return byteCount(text);
}

std::int32_t FontHandle::drawText(std::int32_t x, std::int32_t y, std::string_view text) const {
    const FontData* font = resource();
    if (font == nullptr) {
        return 0;
    }
    drawGlyphs(*font, x, y, text);
    return byteCount(text);
}
