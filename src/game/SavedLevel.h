#pragma once
#include "base/Mode.h"
#include "game/TileKind.h"
#include "io/Serializable.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// A level the player left unsolved, to be continued: every cell's tile (kind, orientation, the
// orientation that solves it, lock), the source, the counters and the time played. Kept in the
// player's files, one per mode, protected by a checksum so that an edited board cannot score.
class SavedLevel : public Serializable {
public:
    static constexpr std::int32_t cells = 15 * 15;

    struct Cell {
        TileKind kind = TileKind::none;
        std::int32_t orientation = 0;
        std::int32_t solution = 0;
        bool locked = false;
    };

    // "savedlevel_easy.xml" and so on.
    static std::string fileName(Mode mode);
    // The mode's saved level; none when there is no file, and none (logged) when the file is
    // damaged, was edited or does not describe a level of the mode.
    static std::optional<SavedLevel> load(Mode mode);
    // Writes the file; false when it could not be saved (the file system logs why).
    bool save() const;
    // Removes the mode's file, if there is one.
    static void discard(Mode mode);

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    Mode mode = Mode::Easy;
    std::int32_t sourceColumn = 0;
    std::int32_t sourceRow = 0;
    std::int32_t rotationsMade = 0;
    std::int32_t minimalRotations = 0;
    std::int32_t timeBudget = 0;
    float elapsed = 0.0f;
    // Row by row, 15 to a row.
    std::array<Cell, cells> grid{};

private:
    // The digest of every value, with the game's separator after each.
    std::string checksum() const;
    // Whether the values describe a level the board can hold.
    bool isLevel() const;
    void readCell(XmlReader& reader);

    std::string storedChecksum_;
    std::int32_t cellsRead_ = 0;
    bool cellsValid_ = true;
};
