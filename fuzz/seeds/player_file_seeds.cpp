// The player's files as the game writes them: a level of every mode left at an odd moment (just
// after some turns, in the middle of one, with a lock, after an odd time) and one with the most
// turns a count holds, and preferences away from their defaults.
#include "Seed.h"
#include "application/Preferences.h"
#include "base/Random.h"
#include "io/FileSystem.h"
#include "puzzle/Board.h"
#include "puzzle/BoardOwner.h"
#include "puzzle/SavedLevel.h"
#include "puzzle/Tile.h"
#include "support/ScratchFolder.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace {

class SilentOwner : public BoardOwner {
public:
    void playSound(std::string_view) override {}
    void playMusic() override {}
};

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Turns the first few tiles, each by one click, and undoes the last turn, leaving the tile in the
// middle of its turn back.
void playSome(Board& board, int turns) {
    for (std::int32_t i = 0; i < Board::size * Board::size && turns > 0; ++i) {
        Tile& tile = board.tile(i % Board::size, i / Board::size);
        if (tile.kind() != TileKind::none) {
            board.turn({tile.column(), tile.row()}, turns % 2 == 0);
            board.updateTiles(Tile::quarterTurnSeconds * 2);
            --turns;
        }
    }
    board.undo();
    board.updateTiles(Tile::quarterTurnSeconds / 2);
    board.reflood();
}

SavedLevel leftLevel(Mode mode) {
    SilentOwner owner;
    Random random(1234 + static_cast<std::uint32_t>(modes::number(mode)));
    Board board(owner, mode, random);
    board.generate();
    playSome(board, 3 + modes::number(mode));
    board.tile(board.sourceColumn(), board.sourceRow()).setLocked(true);
    board.advanceClock(12.345678f * static_cast<float>(modes::number(mode) + 1));
    return board.saved();
}

std::string savedFile(const SavedLevel& level, const std::filesystem::path& folder) {
    level.save();
    return readWhole(folder / SavedLevel::fileName(level.mode));
}

} // namespace

std::vector<Seed> playerFileSeeds() {
    const ScratchFolder scratch("gridbloom-seeds-player");
    const std::string folder = scratch.path().string() + "/";
    FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, folder);
    FileSystem::instance().setPlayerFolder(PlayerFolder::settings, folder);
    std::vector<Seed> seeds;
    for (const Mode mode : {Mode::Easy, Mode::Normal, Mode::Hard, Mode::Expert}) {
        seeds.push_back(
            {"fuzz_saved_level", SavedLevel::fileName(mode), savedFile(leftLevel(mode), scratch.path())});
    }
    // Signed as the game signs, with the largest count of turns a file can hold.
    SavedLevel mostTurns = leftLevel(Mode::Easy);
    mostTurns.rotationsMade = std::numeric_limits<std::int32_t>::max();
    seeds.push_back({"fuzz_saved_level", "most-turns.xml", savedFile(mostTurns, scratch.path())});
    Preferences preferences;
    preferences.volume = 7;
    Tile::rotationSpeed = 0.35f;
    preferences.backgroundAnimations = false;
    preferences.windowSize = {1024, 600};
    preferences.save();
    seeds.push_back({"fuzz_settings_files", "Preferences-changed.xml",
                     readWhole(scratch.path() / Preferences::fileName)});
    seeds.push_back({"fuzz_settings_files", "HiScoreSync-https.xml",
                     "<HiScoreSync\n\tserver.host=\"scores.example\"\n\tserver.https=\"TRUE\"\n/>\n"});
    return seeds;
}
