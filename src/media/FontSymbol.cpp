#include "media/FontSymbol.h"
#include "io/Values.h"

void FontSymbol::setAttribute(const std::string& name, const std::string& value) {
    if (name == "c") {
        // The byte as unsigned: characters above 127 index their own glyph, never a negative one.
        code_ = static_cast<std::uint8_t>(values::toChar(value));
    } else if (name == "p") {
        position_ = Point{};
        values::toPoint(value, position_);
    } else if (name == "w") {
        width_ = values::toInt(value);
    } else if (name == "i") {
        spacing_ = values::toInt(value);
    }
}
