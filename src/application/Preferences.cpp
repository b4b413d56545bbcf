/*
 * Keeps the player's settings in memory and turns them into attributes of a single XML element and
 * back. Loading hands this object to the XML reader, readChild accepts the root element and has it
 * read into the same object, and setAttribute takes one key at a time. Numbers are brought into
 * range there, on the way in; saving writes the fields as they stand.
 */
#include "application/Preferences.h"
#include "io/FileSystem.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "io/XmlWriter.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

void Preferences::load() {
    XmlReader::load(fileName, *this);
}

void Preferences::save() const {
    // If the file cannot be opened the settings are silently not kept.
    std::unique_ptr<Stream> stream = FileSystem::instance().open(fileName, "write");
    if (!stream) {
        return;
    }
    char speed[32];
    std::snprintf(speed, sizeof speed, "%g", static_cast<double>(rotationSpeed));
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
        const float speed = values::toReal(value);
        // std::clamp would let a NaN through, as comparisons with it are false, so a NaN or an
        // infinity becomes 1 instead; 9 becomes 5.2.
        rotationSpeed = std::isfinite(speed) ? std::clamp(speed, slowestSpeed, fastestSpeed) : 1.0f;
    } else if (name == "background.animations") {
        backgroundAnimations = values::toBool(value);
    } else if (name == "window.size") {
        Point size = windowSize;
        values::toPoint(value, size);
        // Each axis is limited by itself, so 100 x 900 becomes 320 x 900.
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
