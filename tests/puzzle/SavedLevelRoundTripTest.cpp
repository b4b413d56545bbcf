#include "RecordingOwner.h"
#include "base/Random.h"
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "puzzle/Board.h"
#include "puzzle/SavedLevel.h"
#include "support/ScratchFolder.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string modeName(Mode mode) {
    static constexpr std::array<const char*, 4> names = {"Easy", "Normal", "Hard", "Expert"};
    return names[static_cast<std::size_t>(modes::number(mode))];
}

// Everything of a board that a continued level must bring back.
struct BoardState {
    struct Cell {
        TileKind kind;
        std::int32_t orientation;
        std::int32_t solution;
        std::optional<std::int32_t> start;
        bool locked;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> cells;
    std::int32_t sourceColumn, sourceRow, rotationsMade, minimalRotations, liveCount, tileCount, layoutBonus,
        timeBudget;
    float elapsed;
    TurnHistory history;
    bool operator==(const BoardState&) const = default;

    // A tile in a turn counts as turned; an empty cell is only empty.
    static BoardState of(const Board& board) {
        BoardState state{};
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                const Tile& tile = board.tile(column, row);
                state.cells.push_back(tile.kind() == TileKind::none
                                          ? Cell{TileKind::none, 0, 0, std::nullopt, false}
                                          : Cell{tile.kind(), tile.orientationAtRest(),
                                                 tile.solutionOrientation(), tile.startOrientation(),
                                                 tile.locked()});
            }
        }
        state.sourceColumn = board.sourceColumn();
        state.sourceRow = board.sourceRow();
        state.rotationsMade = board.rotationsMade();
        state.minimalRotations = board.minimalRotations();
        state.liveCount = board.liveCount();
        state.tileCount = board.tileCount();
        state.layoutBonus = board.layoutBonus();
        state.timeBudget = board.timeBudget();
        state.elapsed = board.elapsed();
        state.history = board.history();
        return state;
    }
};

// Levels of every mode played a random while on one board, new level after new level as the
// player's "again" makes them, each saved at a random moment and read back into a fresh board.
// Each test runs in a fresh folder (the current one) with the only services the puzzle uses: the
// log and a file system that keeps the player's levels in "saves".
class SavedLevelRoundTrip : public testing::Test, public testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
        files_.get()->setPlayerFolder(PlayerFolder::hiscores, "saves");
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Plays the board a random while: turns (some left halfway), undos and redos, locks, clock
    // steps of odd sizes.
    void play(Board& board) {
        const int kind = pick(5);
        if (kind == 0) {
            return;
        }
        const int actions = kind == 4 ? 200 + pick(400) : 1 + pick(20);
        for (int action = 0; action < actions; ++action) {
            Tile& tile = board.tile(pick(Board::size), pick(Board::size));
            switch (pick(4)) {
            case 0:
                switch (pick(4)) {
                case 0:
                    board.undo();
                    break;
                case 1:
                    board.redo();
                    break;
                default:
                    board.turn({tile.column(), tile.row()}, pick(2) == 1);
                    break;
                }
                break;
            case 1:
                if (tile.kind() != TileKind::none && kind == 2) {
                    tile.setLocked(!tile.locked());
                }
                break;
            case 2:
                board.updateTiles(static_cast<float>(pick(300)) / 1000.0f);
                break;
            default:
                // A level cannot have been played for longer than the loader believes.
                if (board.elapsed() < 5.0e6f) {
                    board.advanceClock(oddTime());
                }
                break;
            }
        }
        board.reflood();
    }

    // Seconds a frame may take, from the smallest float to a long absence.
    float oddTime() {
        static constexpr std::array<float, 8> times = {1e-45f,      1e-7f, 0.016666668f, 0.1f,
                                                       1.0f / 3.0f, 0.7f,  31.3f,        86400.25f};
        return times[static_cast<std::size_t>(pick(static_cast<int>(times.size())))] *
               (1.0f + static_cast<float>(pick(1000)) / 997.0f);
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::mt19937 random_{20270104};

private:
    ScratchFolder scratch_{"gridbloom-test"};
    std::filesystem::path previous_;
    ServiceSlot<Logger> log_{std::make_unique<Logger>("")};
    ServiceSlot<FileSystem> files_{std::make_unique<FileSystem>()};
};

} // namespace

TEST_P(SavedLevelRoundTrip, EveryLevelSavedAtAnyMomentReadsBackAsItWas) {
    constexpr int levels = 600;
    const Mode mode = GetParam();
    RecordingOwner owner;
    Random generator(static_cast<std::uint32_t>(random_()) + static_cast<std::uint32_t>(modes::number(mode)));
    Board board(owner, mode, generator);
    Random otherGenerator(1);
    Board continued(owner, mode, otherGenerator);
    int failures = 0;
    for (int level = 0; level < levels && failures < 3; ++level) {
        board.generate();
        play(board);
        owner.sounds.clear();
        BoardState before = BoardState::of(board);
        ASSERT_TRUE(board.saved().save());
        // The continued level floods its tiles at rest: so does this one once its turns end.
        board.updateTurningTiles(1.0f);
        board.reflood();
        before.liveCount = board.liveCount();
        const std::optional<SavedLevel> read = SavedLevel::load(mode);
        if (!read) {
            ADD_FAILURE() << "level " << level << " refused";
            ++failures;
            continue;
        }
        continued.restore(*read);
        if (BoardState::of(continued) != before) {
            ADD_FAILURE() << "level " << level << " came back changed";
            ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SavedLevelRoundTrip,
                         testing::Values(Mode::Easy, Mode::Normal, Mode::Hard, Mode::Expert),
                         [](const testing::TestParamInfo<Mode>& info) { return modeName(info.param); });
