#pragma once
#include "base/Mode.h"
#include "io/Serializable.h"
#include "puzzle/TileKind.h"
#include "puzzle/TurnHistory.h"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A level the player left unsolved, to be continued: every tile (kind, orientation, the
// orientation that solves it, where the level started it, lock), the source, the counters and the
// time played, and the turns that undo and redo walk. Kept in the player's files, one per mode,
// protected by a checksum so that an edited board cannot score; the counters that follow from the
// tiles must agree with them. The turns are outside the checksum, so that earlier versions read
// the file: walking one costs a rotation as a press does, so a forged history gains nothing.
class SavedLevel : public Serializable {
public:
    static constexpr std::int32_t cells = 15 * 15;
    // No level is played for longer; a file that says so was not written by the game.
    static constexpr float longestElapsed = 1.0e7f;

    struct Cell {
        TileKind kind = TileKind::none;
        std::int32_t orientation = 0;
        std::int32_t solution = 0;
        // Files of earlier versions do not say where a tile started.
        std::optional<std::int32_t> start;
        bool locked = false;
        bool operator==(const Cell&) const = default;
    };

    // "savedlevel_easy.xml" and so on.
    static std::string fileName(Mode mode);
    // Whether a level of the mode is kept, readable or not.
    static bool isKept(Mode mode);
    // The mode's saved level; none when there is no file, and none (logged, the file removed)
    // when the file is damaged, was edited or does not describe a level of the mode. A history
    // that names a cell without a tile, or a turn without its way, is dropped (logged); the level
    // still continues.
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
    TurnHistory history;

private:
    // The digest of every value, with the game's separator after each.
    std::string checksum() const;
    // Whether the values describe a level the board can hold.
    bool isLevel() const;
    // Whether the minimal turns and the time budget are those the tiles give a new level.
    bool countersFitTheTiles() const;
    void readCell(XmlReader& reader);
    void readTurn(XmlReader& reader);
    void writeTurn(XmlWriter& writer, const TurnHistory::Turn& turn, bool undone) const;
    // Whether every turn read names a tile of the level.
    bool turnsFitTheTiles() const;

    std::vector<TurnHistory::Turn> turnsMade_;
    std::vector<TurnHistory::Turn> turnsUndone_;
    bool turnsValid_ = true;

    std::string storedChecksum_;
    std::int32_t cellsRead_ = 0;
    bool cellsValid_ = true;
};
