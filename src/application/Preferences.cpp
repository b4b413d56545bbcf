/*
 * Reads and writes the player's choices as the attributes of one XML element. Loading passes
 * values through setAttribute(), which limits numbers before they are stored, so a file edited by
 * hand cannot set a volume or window size out of range. The attribute names in save() and
 * setAttribute() must match, or a saved value is not read back.
 */
#include "application/Preferences.h"
#include "io/FileSystem.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "io/XmlWriter.h"
#include "puzzle/RotationSpeed.h"
#include "puzzle/Tile.h"
#include <algorithm>
#include <cstdio>

void Preferences::load() {
    XmlReader::load(fileName, *this);
}

void Preferences::save() const {
    std::unique_ptr<Stream> stream = FileSystem::instance().open(fileName, "write");
    // If the file cannot be opened, the choices are dropped without a message and the game carries
    // on closing.
    if (!stream) {
        return;
    }
    char speed[32];
    // Six significant digits at most, without trailing zeros, so 32 bytes are ample: 0.25 is
    // written as "0.25".
    std::snprintf(speed, sizeof speed, "%g", static_cast<double>(Tile::rotationSpeed));
    XmlWriter writer(*stream);
    writer.beginElement("Preferences");
    writer.attribute("music.volume", values::fromInt(volume));
    writer.attribute("rotation.speed", speed);
    writer.attribute("background.animations", values::fromBool(backgroundAnimations));
    writer.attribute("window.size", values::fromInt(windowSize.x) + " " + values::fromInt(windowSize.y));
    writer.endEmptyElement();
    writer.close();
}

void Preferences::setAttribute(const std::string& name, const std::string& value) {
    if (name == "music.volume") {
        volume = std::clamp(values::toInt(value), 0, loudest);
    } else if (name == "rotation.speed") {
        Tile::rotationSpeed = RotationSpeed::accepted(values::toReal(value));
    } else if (name == "background.animations") {
        backgroundAnimations = values::toBool(value);
    } else if (name == "window.size") {
        Point size = windowSize;
        values::toPoint(value, size);
        // Each side is limited on its own: "100 20000" becomes 320 by 16384.
        windowSize = {std::clamp(size.x, smallestWindow.x, largestWindow.x),
                      std::clamp(size.y, smallestWindow.y, largestWindow.y)};
    }
}

int Preferences::readChild(XmlReader& reader, const std::string& name) {
    if (name == "Preferences") {
        return reader.readElement(*this);
    }
    return Serializable::readChild(reader, name);
}
