#include "media/FontData.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "media/FontSymbol.h"

FontData::FontData(const std::string& name) {
    XmlReader::load(name + ".fnt", *this);
    // Frame c is glyph c; the undefined glyphs share one empty rectangle, which gets no surface.
    for (const Rect& glyph : glyphs_) {
        picture_.addRect(glyph);
    }
    picture_.load();
}

FontData::~FontData() = default;

void FontData::setAttribute(const std::string& name, const std::string& value) {
    if (name == "font.height") {
        height_ = values::toInt(value);
        for (Rect& glyph : glyphs_) {
            glyph.height = height_;
        }
    } else if (name == "font.image") {
        picture_.setFileName(value);
    }
}

int FontData::readChild(XmlReader& reader, const std::string& name) {
    if (name == "FontData") {
        return reader.readElement(*this);
    }
    if (name == "Symbol") {
        addSymbol(reader);
        return 1;
    }
    return Serializable::readChild(reader, name);
}

// A symbol places its glyph and sets its spacing; the height stays the font's.
void FontData::addSymbol(XmlReader& reader) {
    FontSymbol symbol;
    reader.readElement(symbol);
    Rect& glyph = glyphs_[symbol.code()];
    glyph.x = symbol.position().x;
    glyph.y = symbol.position().y;
    glyph.width = symbol.width();
    spacing_[symbol.code()] = symbol.spacing();
}
