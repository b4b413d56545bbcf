#pragma once
#include "base/Rect.h"
#include "media/ResourceHandle.h"
#include <cstdint>
#include <string>
#include <string_view>

class FontData;

// A shared bitmap font with text measuring and drawing. Each byte of a text selects one glyph;
// bytes without a glyph picture are skipped. Every operation of an empty handle does nothing
// and returns 0.
class FontHandle : public ResourceHandle<FontData> {
public:
    // Alignment bits of drawText in a rectangle; they combine, and each set bit adds its move.
    static constexpr std::int32_t alignRight = 1;
    static constexpr std::int32_t alignCentre = 2;
    static constexpr std::int32_t alignBottom = 8;
    static constexpr std::int32_t alignMiddle = 16;
    // The placements the screens use.
    static constexpr std::int32_t topLeft = 0;
    static constexpr std::int32_t leftMiddle = alignMiddle;
    static constexpr std::int32_t rightMiddle = alignRight | alignMiddle;
    static constexpr std::int32_t centred = alignCentre | alignMiddle;
    // What ends a text cut to a width.
    static constexpr std::string_view ellipsis = "...";

    FontHandle();
    // Acquires the font name + ".fnt".
    explicit FontHandle(const std::string& name);
    FontHandle(const FontHandle& other);
    FontHandle& operator=(const FontHandle& other);
    // Releases the current font, then acquires the named one.
    FontHandle& operator=(const std::string& name);
    ~FontHandle();

    // Whether the byte has a glyph of positive width (a blank counts); false on an empty handle.
    bool hasGlyph(char code) const;
    // The sum of the glyph widths of the text's bytes; spacing is not counted.
    std::int32_t measure(std::string_view text) const;
    std::int32_t height() const;
    // The text when it measures at most width; otherwise its longest beginning that measures at
    // most width with the ellipsis after it (blanks before the ellipsis dropped), or nothing when
    // not even the ellipsis fits.
    std::string fitted(std::string_view text, std::int32_t width) const;
    // Draws the text placed in the rectangle by the alignment bits (not clipped to it);
    // returns the number of bytes of the text.
    std::int32_t drawText(const Rect& rect, std::string_view text, std::int32_t flags) const;
    // Draws the text with its top-left corner at (x, y), relative to the drawing origin;
    // returns the number of bytes of the text.
    std::int32_t drawText(std::int32_t x, std::int32_t y, std::string_view text) const;
};
