#pragma once
#include "base/Rect.h"
#include "io/Serializable.h"
#include "media/Image.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class Surface;

// A loaded bitmap font, read from name + ".fnt": for each byte value a glyph rectangle in one
// picture and the extra distance drawn after it. Shared through the font registry.
class FontData : public Serializable {
public:
    static constexpr std::size_t glyphCount = 256;

    // Reads name + ".fnt" and cuts the glyphs from its picture; a missing file gives a font
    // whose glyphs are all empty.
    explicit FontData(const std::string& name);
    ~FontData() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    // The picture of a glyph, or none (undefined glyph, width 0, no picture).
    Surface* glyphSurface(std::uint8_t code) const { return picture_.frameSurface(code); }
    const Rect& glyph(std::uint8_t code) const { return glyphs_[code]; }
    std::int32_t spacing(std::uint8_t code) const { return spacing_[code]; }
    std::int32_t height() const { return height_; }
    const Image& picture() const { return picture_; }

private:
    void addSymbol(XmlReader& reader);

    std::array<Rect, glyphCount> glyphs_{};
    std::array<std::int32_t, glyphCount> spacing_{};
    std::int32_t height_ = 0;
    Image picture_;
};
