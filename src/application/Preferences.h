#pragma once
#include "base/Point.h"
#include "io/PlayerFiles.h"
#include "io/Serializable.h"
#include <cstdint>
#include <string>

// What the player chose and keeps from one game to the next: the volume, the speed tiles turn
// at, whether the background animations show, and the size of the window. The file
// "Preferences.xml" in the player's settings, root "Preferences"; values out of their range are
// brought into it. The speed has one home, the tiles' process-wide Tile::rotationSpeed, which
// the file is read into and written from.
class Preferences : public Serializable {
public:
    static constexpr const char* fileName = playerfiles::preferences.name;
    static constexpr std::int32_t loudest = 100;
    // Windows smaller than this would show a picture too small to play on.
    static constexpr Point smallestWindow{320, 240};
    static constexpr Point largestWindow{16384, 16384};

    // Reads the file; without it, or without a key, the defaults stay.
    void load();
    // Writes the file into the player's settings.
    void save() const;

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    std::int32_t volume = 60;
    bool backgroundAnimations = true;
    Point windowSize{640, 480};
};
