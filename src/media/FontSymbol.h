#pragma once
#include "base/Point.h"
#include "io/Serializable.h"
#include <cstdint>

// One "Symbol" element of a font file while it is read: the glyph's character, its top-left
// corner in the picture, its width and the extra spacing after it. Missing values are 0.
class FontSymbol : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override;

    std::uint8_t code() const { return code_; }
    Point position() const { return position_; }
    std::int32_t width() const { return width_; }
    std::int32_t spacing() const { return spacing_; }

private:
    std::uint8_t code_ = 0;
    Point position_;
    std::int32_t width_ = 0;
    std::int32_t spacing_ = 0;
};
