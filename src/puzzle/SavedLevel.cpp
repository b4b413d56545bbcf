/*
 * Keeps an unfinished level as one XML file per mode and brings it back. save writes the counters,
 * the cells that hold a tile and then the turns. On load the reader hands attributes and child
 * elements to setAttribute and readChild, which only collect values and note malformed cells and
 * turns in two flags. Once the whole file is read, load judges it: a bad checksum, cell or counter
 * costs the player the file, while a bad turn costs only the undo history. A new stored value
 * therefore needs a place in writing, reading and checking alike.
 */
#include "puzzle/SavedLevel.h"
#include "checksum/HiScoreChecksum.h"
#include "checksum/Md5.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "io/PlayerFiles.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "io/XmlWriter.h"
#include "puzzle/LevelScore.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int32_t gridSize = 15;

// The exact float: hexadecimal, which reads back to the same bits, so a continued level scores
// exactly as it would have in one sitting.
std::string exact(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// One cell as it reads in the file.
class CellElement : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override {
        if (name == "at") {
            values::toPoint(value, at);
        } else if (name == "kind") {
            kind = values::toInt(value);
        } else if (name == "turn") {
            orientation = values::toInt(value);
        } else if (name == "solution") {
            solution = values::toInt(value);
        } else if (name == "start") {
            start = values::toInt(value);
        } else if (name == "locked") {
            locked = values::toBool(value);
        }
    }
    // The defaults of the position, kind, orientation and solution lie outside their valid ranges,
    // so an attribute the file leaves out makes readCell refuse the cell instead of passing as 0.
    // Only start and locked may be missing.
    Point at{-1, -1};
    std::int32_t kind = -1;
    std::int32_t orientation = -1;
    std::int32_t solution = -1;
    std::optional<std::int32_t> start;
    bool locked = false;
};

// One turn of the history as it reads in the file.
class TurnElement : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override {
        if (name == "at") {
            values::toPoint(value, at);
        } else if (name == "clockwise") {
            // Three outcomes are needed here: any other spelling leaves the way unknown, and
            // readTurn then refuses the turn instead of taking it as counterclockwise.
            clockwise = value == "TRUE"    ? std::optional<bool>(true)
                        : value == "FALSE" ? std::optional<bool>(false)
                                           : std::nullopt;
        } else if (name == "undone") {
            undone = values::toBool(value);
        }
    }
    Point at{-1, -1};
    std::optional<bool> clockwise;
    bool undone = false;
};

bool isQuarter(std::int32_t value) {
    return value >= 0 && value <= 3;
}

// Quarter turns forward from one orientation to another.
std::int32_t quartersFrom(std::int32_t from, std::int32_t to) {
    // The remainder of a negative difference is negative in C++, hence the added 4: from 3 to 1
    // gives -2, then 2, which is two quarters forward.
    return ((to - from) % 4 + 4) % 4;
}

} // namespace

std::string SavedLevel::fileName(Mode mode) {
    // The table is indexed by the mode's number, so its entries have to stand in the order of
    // those numbers.
    return playerfiles::savedLevels[static_cast<std::size_t>(modes::number(mode))].name;
}

bool SavedLevel::isKept(Mode mode) {
    return FileSystem::instance().contains(fileName(mode));
}

std::optional<SavedLevel> SavedLevel::load(Mode mode) {
    const std::string name = fileName(mode);
    // No file is the ordinary case, so it ends here without a log entry and without a removal.
    if (!isKept(mode)) {
        return std::nullopt;
    }
    SavedLevel level;
    const bool read = XmlReader::load(name, level);
    // The mode is compared as well because the checksum only shows that the file agrees with
    // itself: an intact file kept under another mode's name would pass it. countersFitTheTiles
    // comes last, when the cells are known to be valid.
    if (!read || level.storedChecksum_ != level.checksum() || level.mode != mode || !level.isLevel() ||
        !level.countersFitTheTiles()) {
        Logger::error() << "Saved level " << name << " is damaged or was edited; a new level starts\r\n";
        discard(mode);
        return std::nullopt;
    }
    // The turns wait in two plain lists until the tiles are known, and only a set that passes as a
    // whole reaches the history. Otherwise the history stays empty as constructed.
    if (level.turnsFitTheTiles()) {
        level.history.restore(std::move(level.turnsMade_), std::move(level.turnsUndone_));
    } else {
        Logger::info() << "Saved level " << name
                       << " holds turns the level cannot have; its undo history is dropped\r\n";
    }
    return level;
}

// The attribute names written here have to match those that setAttribute, CellElement and
// TurnElement look for, and the values those that checksum covers, or the next load refuses the
// file.
bool SavedLevel::save() const {
    std::unique_ptr<Stream> stream = FileSystem::instance().open(fileName(mode), "write");
    if (!stream) {
        return false;
    }
    XmlWriter writer(*stream);
    writer.text("<SavedLevel");
    writer.attribute("mode", values::fromInt(modes::number(mode)));
    writer.attribute("source", values::fromInt(sourceColumn) + " " + values::fromInt(sourceRow));
    writer.attribute("rotations", values::fromInt(rotationsMade));
    writer.attribute("minimal", values::fromInt(minimalRotations));
    writer.attribute("budget", values::fromInt(timeBudget));
    writer.attribute("elapsed", exact(elapsed));
    writer.attribute("checksum", checksum());
    writer.text(">\r\n");
    for (std::int32_t i = 0; i < cells; ++i) {
        const Cell& cell = grid[static_cast<std::size_t>(i)];
        if (cell.kind == TileKind::none) {
            continue;
        }
        writer.beginElement("Cell");
        // Column first, then row: index 47 is written as "2 3", and readCell gets 3 x 15 + 2 = 47
        // back.
        writer.attribute("at", values::fromInt(i % gridSize) + " " + values::fromInt(i / gridSize));
        writer.attribute("kind", values::fromInt(static_cast<std::int32_t>(cell.kind)));
        writer.attribute("turn", values::fromInt(cell.orientation));
        writer.attribute("solution", values::fromInt(cell.solution));
        if (cell.start) {
            writer.attribute("start", values::fromInt(*cell.start));
        }
        writer.attribute("locked", values::fromBool(cell.locked));
        writer.endEmptyElement();
    }
    // Both lists are written in the order the history holds them. readTurn appends in file order,
    // so undo and redo meet the turns in the same order after loading.
    for (const TurnHistory::Turn& turn : history.made()) {
        writeTurn(writer, turn, false);
    }
    for (const TurnHistory::Turn& turn : history.undone()) {
        writeTurn(writer, turn, true);
    }
    writer.text("</SavedLevel>\r\n");
    writer.close();
    return !stream->failed();
}

void SavedLevel::writeTurn(XmlWriter& writer, const TurnHistory::Turn& turn, bool undone) const {
    writer.beginElement("Turn");
    writer.attribute("at", values::fromInt(turn.column) + " " + values::fromInt(turn.row));
    writer.attribute("clockwise", values::fromBool(turn.clockwise));
    // A made turn carries no such attribute, and TurnElement's default of false reads it back as
    // made.
    if (undone) {
        writer.attribute("undone", values::fromBool(true));
    }
    writer.endEmptyElement();
}

void SavedLevel::discard(Mode mode) {
    FileSystem::instance().remove(fileName(mode));
}

void SavedLevel::setAttribute(const std::string& name, const std::string& value) {
    if (name == "mode") {
        mode = modes::fromNumber(values::toInt(value)).value_or(Mode::Easy);
    } else if (name == "source") {
        // Starts outside the grid, so that a source left unread is refused by isLevel.
        Point source{-1, -1};
        values::toPoint(value, source);
        sourceColumn = source.x;
        sourceRow = source.y;
    } else if (name == "rotations") {
        rotationsMade = values::toInt(value);
    } else if (name == "minimal") {
        minimalRotations = values::toInt(value);
    } else if (name == "budget") {
        timeBudget = values::toInt(value);
    } else if (name == "elapsed") {
        elapsed = values::toReal(value);
    } else if (name == "checksum") {
        storedChecksum_ = value;
    }
}

int SavedLevel::readChild(XmlReader& reader, const std::string& name) {
    // The root element is read into this same object, so its cells and turns come back through
    // this method.
    if (name == "SavedLevel") {
        return reader.readElement(*this);
    }
    if (name == "Cell") {
        readCell(reader);
        return 1;
    }
    if (name == "Turn") {
        readTurn(reader);
        return 1;
    }
    return Serializable::readChild(reader, name);
}

void SavedLevel::readCell(XmlReader& reader) {
    CellElement element;
    reader.readElement(element);
    const bool inside =
        element.at.x >= 0 && element.at.x < gridSize && element.at.y >= 0 && element.at.y < gridSize;
    const bool placed = element.kind >= 0 && element.kind < static_cast<std::int32_t>(TileKind::none);
    // These tests guard the cast to TileKind and the index into the grid below. The count stands
    // last and rises only for well-formed cells: the 225th is still taken, the 226th is not. A
    // cell listed twice counts twice, and the later one wins.
    if (!inside || !placed || !isQuarter(element.orientation) || !isQuarter(element.solution) ||
        (element.start && !isQuarter(*element.start)) || ++cellsRead_ > cells) {
        // Nothing sets this back to true, so one bad cell is enough for isLevel to refuse the
        // whole level.
        cellsValid_ = false;
        return;
    }
    Cell& cell = grid[static_cast<std::size_t>(element.at.y * gridSize + element.at.x)];
    cell = {static_cast<TileKind>(element.kind), element.orientation, element.solution, element.start,
            element.locked};
}

void SavedLevel::readTurn(XmlReader& reader) {
    TurnElement element;
    reader.readElement(element);
    const bool inside =
        element.at.x >= 0 && element.at.x < gridSize && element.at.y >= 0 && element.at.y < gridSize;
    // Beyond what the game keeps, the file was not written by it.
    const bool room = turnsMade_.size() + turnsUndone_.size() < 2 * TurnHistory::longest;
    // The limit is shared by both lists, so a file cannot make them grow without end. The test of
    // clockwise also has to come before its value is taken below.
    if (!inside || !element.clockwise || !room) {
        turnsValid_ = false;
        return;
    }
    (element.undone ? turnsUndone_ : turnsMade_).push_back({element.at.x, element.at.y, *element.clockwise});
}

// Runs after the whole file is read, since a turn may stand before the cell it names. Indexing
// needs no range check here because readTurn keeps only turns inside the grid.
bool SavedLevel::turnsFitTheTiles() const {
    const auto onATile = [this](const TurnHistory::Turn& turn) {
        return grid[static_cast<std::size_t>(turn.row * gridSize + turn.column)].kind != TileKind::none;
    };
    return turnsValid_ && std::all_of(turnsMade_.begin(), turnsMade_.end(), onATile) &&
           std::all_of(turnsUndone_.begin(), turnsUndone_.end(), onATile);
}

bool SavedLevel::isLevel() const {
    const bool sourceInGrid =
        sourceColumn >= 0 && sourceColumn < gridSize && sourceRow >= 0 && sourceRow < gridSize;
    // The order matters: the source has to be known to lie in the grid before it is used as an
    // index. The source must also hold a tile, as the flood starts there.
    return cellsValid_ && sourceInGrid &&
           grid[static_cast<std::size_t>(sourceRow * gridSize + sourceColumn)].kind != TileKind::none &&
           rotationsMade >= 0 && minimalRotations >= 0 && timeBudget > 0 && std::isfinite(elapsed) &&
           elapsed >= 0.0f && elapsed <= longestElapsed;
}

// As a new level counts them. Without the start of every tile (a file of an earlier version),
// the minimal turns can only be held to the most a scramble of these tiles needs.
bool SavedLevel::countersFitTheTiles() const {
    std::int32_t tiles = 0;
    std::int32_t started = 0;
    std::int32_t minimal = 0;
    std::int32_t most = 0;
    for (const Cell& cell : grid) {
        if (cell.kind == TileKind::none) {
            continue;
        }
        ++tiles;
        most += LevelScore::mostTurnsToUndo(cell.kind);
        if (cell.start) {
            // The start is measured forward from the solution, the way the scramble turned it.
            // Solution 3 and start 1 are two quarters apart, which costs a bent tile 2 turns and a
            // straight one none; solution 0 and start 3 would be three quarters, which no scramble
            // makes.
            const std::int32_t quarters = quartersFrom(cell.solution, *cell.start);
            if (quarters > LevelScore::mostScrambleQuarters) {
                return false;
            }
            ++started;
            minimal += LevelScore::turnsToUndo(cell.kind, quarters);
        }
    }
    // Starts are given for all tiles or for none; a mixture is refused, because neither the exact
    // sum nor the upper limit would then apply.
    const bool minimalFits =
        started == tiles ? minimalRotations == minimal : started == 0 && minimalRotations <= most;
    return minimalFits && timeBudget == LevelScore::timeBudget(tiles);
}

// load computes this again from the values it has read, so each of them must survive the file
// unchanged; that is why elapsed goes in as the same hexadecimal text that save writes. Changing
// the order, the format or the set of values makes the levels already saved fail the comparison.
std::string SavedLevel::checksum() const {
    std::string text;
    const auto add = [&](const std::string& value) {
        text += value;
        text += hiscorechecksum::separator;
    };
    add(values::fromInt(modes::number(mode)));
    add(values::fromInt(sourceColumn));
    add(values::fromInt(sourceRow));
    add(values::fromInt(rotationsMade));
    add(values::fromInt(minimalRotations));
    add(values::fromInt(timeBudget));
    add(exact(elapsed));
    // Over every cell as the file describes it: a cell it does not list is empty, whatever a
    // caller left in it. The start of a tile is not covered, so that earlier versions read the
    // files of this one.
    for (const Cell& listed : grid) {
        const Cell cell = listed.kind == TileKind::none ? Cell{} : listed;
        // The lock is covered too, so a tile cannot be locked or unlocked by editing the file.
        add(values::fromInt(static_cast<std::int32_t>(cell.kind)) + values::fromInt(cell.orientation) +
            values::fromInt(cell.solution) + (cell.locked ? "L" : "-"));
    }
    return md5Hex(text);
}
