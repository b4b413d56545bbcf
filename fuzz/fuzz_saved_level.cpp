// Any bytes as a saved level, continued as the game continues one: SavedLevel::load, then the
// board built from it, played a little and left. The bytes are tried as the file of the mode they
// name as they come, whose checksum seldom holds, and once more signed afresh by the game's own
// save, so that whatever the checksum guards is reached too, and once with every counter at its
// largest, as a forger may sign a level.
//
// A level that loads is on the board as it was read (leaving at once would save it unchanged);
// one saved by the game loads back with its tiles, source, rotations, turns to undo and redo and
// time as they were saved, both before the board had it and after some play.
#include "FuzzCheck.h"
#include "base/Random.h"
#include "io/FileSystem.h"
#include "io/XmlReader.h"
#include "puzzle/Board.h"
#include "puzzle/BoardOwner.h"
#include "puzzle/SavedLevel.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

class SilentOwner : public BoardOwner {
public:
    void playSound(std::string_view) override {}
    void playMusic() override {}
};

// The player's folder, which holds the saved levels, as the game keeps them.
const std::filesystem::path& folder() {
    static HeadlessServices services;
    static const ScratchFolder scratch("gridbloom-fuzz-level");
    static const std::filesystem::path path = [] {
        FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, scratch.path().string() + "/");
        return scratch.path();
    }();
    return path;
}

bool sameCell(const SavedLevel::Cell& a, const SavedLevel::Cell& b) {
    return a.kind == b.kind && a.orientation == b.orientation && a.solution == b.solution &&
           a.locked == b.locked;
}

// What the player left: the tiles, the source, the turns made (counted, and those to undo and
// redo) and the time played.
bool samePlay(const SavedLevel& a, const SavedLevel& b) {
    for (std::size_t i = 0; i < a.grid.size(); ++i) {
        if (!sameCell(a.grid[i], b.grid[i])) {
            return false;
        }
    }
    return a.mode == b.mode && a.sourceColumn == b.sourceColumn && a.sourceRow == b.sourceRow &&
           a.rotationsMade == b.rotationsMade && a.history == b.history &&
           std::bit_cast<std::uint32_t>(a.elapsed) == std::bit_cast<std::uint32_t>(b.elapsed);
}

// Saves the level with the game's own code and loads it back as a continue does.
std::optional<SavedLevel> savedAndLoaded(const SavedLevel& level) {
    if (!level.save()) {
        return std::nullopt;
    }
    std::optional<SavedLevel> loaded = SavedLevel::load(level.mode);
    if (loaded) {
        fuzzCheck(samePlay(*loaded, level));
    }
    return loaded;
}

// A few turns, as clicks make them, one undone and made again, and the frames until they end, as
// the game plays.
void playSome(Board& board) {
    int turns = 0;
    for (std::int32_t row = 0; row < Board::size && turns < 6; ++row) {
        for (std::int32_t column = 0; column < Board::size && turns < 6; ++column) {
            Tile& tile = board.tile(column, row);
            if (tile.kind() != TileKind::none && !tile.locked()) {
                board.turn({column, row}, turns % 2 == 0);
                ++turns;
            }
        }
    }
    board.updateTiles(Tile::quarterTurnSeconds * 2);
    board.undo();
    board.redo();
    for (int frame = 0; frame < 20 && !board.isSolved(); ++frame) {
        board.updateTiles(0.05f);
        board.reflood();
        board.advanceClock(0.05f);
    }
    if (board.isSolved()) {
        board.score();
    }
}

void continueLevel(const SavedLevel& level) {
    SilentOwner owner;
    Random random;
    Board board(owner, level.mode, random);
    board.restore(level);
    std::int32_t tiles = 0;
    for (const SavedLevel::Cell& cell : level.grid) {
        tiles += cell.kind == TileKind::none ? 0 : 1;
    }
    fuzzCheck(board.tileCount() == tiles && board.liveCount() >= 1 && board.liveCount() <= tiles);
    const SavedLevel asLeft = board.saved();
    fuzzCheck(samePlay(asLeft, level) && asLeft.minimalRotations == level.minimalRotations &&
              asLeft.timeBudget == level.timeBudget);
    playSome(board);
    savedAndLoaded(board.saved());
}

// The level with every counter at the largest value a file can give it, as a forger may sign it.
SavedLevel atTheEdges(SavedLevel level) {
    level.rotationsMade = std::numeric_limits<std::int32_t>::max();
    level.minimalRotations = std::numeric_limits<std::int32_t>::max();
    level.timeBudget = std::numeric_limits<std::int32_t>::max();
    level.elapsed = std::numeric_limits<float>::max();
    return level;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SavedLevel read;
    std::string text(bytes);
    XmlReader::loadText(text, read);
    writeFile(folder() / SavedLevel::fileName(read.mode), bytes);
    if (const std::optional<SavedLevel> level = SavedLevel::load(read.mode)) {
        continueLevel(*level);
    }
    if (const std::optional<SavedLevel> resigned = savedAndLoaded(read)) {
        continueLevel(*resigned);
        if (const std::optional<SavedLevel> forged = savedAndLoaded(atTheEdges(*resigned))) {
            continueLevel(*forged);
        }
    }
    return 0;
}
