#include "puzzle/SavedLevel.h"
#include "Fixtures.h"
#include "game/EngineBlossom.h"
#include "game/EngineFixture.h"
#include "screens/MenuState.h"
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <vector>

namespace {

// A level left unsolved, continued: the tests leave a game for the menu and choose the mode again.
class SavedLevelTest : public EngineFixture {
protected:
    static constexpr const char* file = "config/savedlevel_easy.xml";

    struct Cell {
        TileKind kind;
        std::int32_t orientation;
        std::int32_t solution;
        bool locked;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> cells() {
        std::vector<Cell> all;
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                // An empty cell is only empty, whatever tile it held before.
                const Tile& tile = board().tile(column, row);
                all.push_back(
                    tile.kind() == TileKind::none
                        ? Cell{TileKind::none, 0, 0, false}
                        : Cell{tile.kind(), tile.orientation(), tile.solutionOrientation(), tile.locked()});
            }
        }
        return all;
    }
    void leave() { game().setState(std::make_unique<MenuState>(game())); }
    // Leaves for the menu and waits there until the message line is empty again.
    void leaveAndWait() {
        leave();
        update(2 * GameApp::messageSeconds);
    }
    std::string shownMessage() { return game().messageShown() ? game().message() : ""; }
    // The cells a saved file lists, with the board's source: what the level is, apart from play.
    static std::string tilesOf(const std::string& file) {
        static const std::regex layout(R"(source="[^"]*"|at="[^"]*" kind="[^"]*"|solution="[^"]*")");
        std::string tiles;
        for (std::sregex_iterator at(file.begin(), file.end(), layout), end; at != end; ++at) {
            tiles += at->str() + " ";
        }
        return tiles;
    }

    // Turns the first few tiles that need turning, one click each, and plays some seconds.
    void playSome(int tiles, float seconds) {
        // Counts clicked tiles, not solved ones: a tile two turns away from its solution gets one
        // click and the scan moves on. With tiles = 0 the loops end at once and only time passes.
        int turned = 0;
        for (std::int32_t row = 0; row < Board::size && turned < tiles; ++row) {
            for (std::int32_t column = 0; column < Board::size && turned < tiles; ++column) {
                const Tile& tile = board().tile(column, row);
                if (tile.kind() != TileKind::none && tile.orientation() != tile.solutionOrientation()) {
                    click(centreOf(column, row));
                    // Lets the turn play out before the next tile is looked at.
                    update(turnFrame);
                    ++turned;
                }
            }
        }
        // Half seconds add up exactly in a float, so 7.0 gives 14 updates and two runs with the
        // same arguments pass the same time.
        for (float played = 0; played < seconds; played += 0.5f) {
            update(0.5f);
        }
    }
    std::int32_t finish() {
        solveByClicks();
        EngineBlossom* blossom = top<EngineBlossom>();
        // The -1 marks that solving did not bring up the tally, so there are no bonuses to add.
        return blossom ? blossom->layoutBonus() + blossom->rotationBonus() + blossom->timeBonus() : -1;
    }
};

} // namespace

TEST_F(SavedLevelTest, ALevelLeftUnsolvedComesBackAsItWasLeft) {
    startGame(Mode::Easy);
    playSome(3, 7.0f);
    const Board::Cell source{board().sourceColumn(), board().sourceRow()};
    // Locked directly, so that the comparison of the cells also covers a tile whose lock is set.
    board().tile(source.column, source.row).setLocked(true);
    const std::vector<Cell> before = cells();
    const std::int32_t rotations = board().rotationsMade();
    const float played = board().elapsed();
    const std::int32_t joined = board().liveCount();
    leave();
    ASSERT_TRUE(std::filesystem::exists(folder_ / file));
#ifndef _WIN32
    // Windows keeps no owner-only mode bits: its profile folders are private by their access lists.
    EXPECT_EQ(std::filesystem::status(folder_ / file).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif

    // Another mode does not continue it.
    startGame(Mode::Normal);
    EXPECT_EQ(board().rotationsMade(), 0);
    leave();
    startGame(Mode::Easy);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(board().rotationsMade(), rotations);
    // Compared exactly, not nearly: the time must come back from the file as the same float.
    EXPECT_EQ(board().elapsed(), played);
    EXPECT_EQ(board().liveCount(), joined);
    EXPECT_EQ(game().message(), "LEVEL CONTINUED");
}

// With the same turns and the same time, a level played in two sittings scores what it scores
// in one.
TEST_F(SavedLevelTest, AContinuedLevelScoresAsInOneSitting) {
    startGame(Mode::Easy);
    playSome(4, 12.0f);
    // Split at the same point as the second run below, so both runs make the same updates and
    // differ only in the visit to the menu.
    playSome(0, 3.0f);
    const std::int32_t oneSitting = finish();
    // Rules out the -1 of finish(), with which two failed runs would compare as equal.
    ASSERT_GT(oneSitting, 0);
    leave();
    ASSERT_FALSE(std::filesystem::exists(folder_ / file)) << "a level left at its tally is over";

    startGame(Mode::Easy);
    playSome(4, 12.0f);
    leave();
    startGame(Mode::Easy);
    ASSERT_EQ(game().message(), "LEVEL CONTINUED");
    playSome(0, 3.0f);
    EXPECT_EQ(finish(), oneSitting);
    EXPECT_FALSE(std::filesystem::exists(folder_ / file)) << "a solved level is not kept";
}

TEST_F(SavedLevelTest, GivingUpOrANewLevelLetsTheLevelGo) {
    for (const char* ending : {"G", "Space"}) {
        startGame(Mode::Easy);
        playSome(2, 1.0f);
        leave();
        ASSERT_TRUE(std::filesystem::exists(folder_ / file));
        startGame(Mode::Easy);
        key(ending);
        EXPECT_FALSE(std::filesystem::exists(folder_ / file)) << ending;
        leave();
        if (std::string(ending) == "G") {
            EXPECT_FALSE(std::filesystem::exists(folder_ / file)) << "a level given up is over";
        }
        // Leaving after the ending may have saved a level again; the next round must start without
        // one. Removing a file that does not exist is no error.
        std::filesystem::remove(folder_ / file);
    }
}

// An edited or damaged file is dropped: a new level starts and the log says why; nothing of the
// file's board can score.
TEST_F(SavedLevelTest, AnEditedOrDamagedSaveStartsANewLevel) {
    startGame(Mode::Easy);
    playSome(3, 5.0f);
    leave();
    const std::string saved = readFile(file);
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = saved;
        const auto at = text.find(from);
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    const std::vector<std::string> broken = {
        edited("rotations=\"3\"", "rotations=\"0\""),
        edited("turn=\"", "turn=\"7"),
        saved.substr(0, saved.size() / 2),
        "garbage",
        "",
    };
    for (const std::string& text : broken) {
        ASSERT_FALSE(text.empty() && &text != &broken.back())
            << "the save no longer holds what the test edits";
        writeFile(file, text);
        startGame(Mode::Easy);
        EXPECT_EQ(board().rotationsMade(), 0) << text.substr(0, 80);
        EXPECT_EQ(shownMessage(), "SAVED LEVEL COULD NOT BE READ");
        EXPECT_FALSE(std::filesystem::exists(folder_ / file));
        leaveAndWait();
        std::filesystem::remove(folder_ / file);
    }
    EXPECT_NE(readFile("gamelog.log").find("Error:Saved level savedlevel_easy.xml is damaged or was edited"),
              std::string::npos);
}

// Three files the previous release wrote. The accepted one continues as it was left. The two
// that release refused hold a checksum over cells they do not list: cells left empty by an
// earlier level or generation attempt, which still carried that tile's turn. Nothing in the
// files tells those values, so they stay refused, and the player is told so on the board.
TEST_F(SavedLevelTest, FilesOfThePreviousReleaseContinueOrAreRefusedOnTheBoard) {
    struct Case {
        const char* fixture;
        bool continues;
    };
    for (const Case& test :
         {Case{"savedlevel-linux-accepted.xml", true}, Case{"savedlevel-linux-rejected.xml", false},
          Case{"savedlevel-windows-rejected.xml", false}}) {
        SCOPED_TRACE(test.fixture);
        const std::string saved(fixtures.at(test.fixture));
        writeFile(file, saved);
        startGame(Mode::Easy);
        if (test.continues) {
            EXPECT_EQ(shownMessage(), "LEVEL CONTINUED");
            EXPECT_EQ(board().rotationsMade(), 3);
            EXPECT_EQ(board().elapsed(), 0x1.fabc6p+4f);
            EXPECT_EQ(board().tileCount(), 25);
            leaveAndWait();
            EXPECT_EQ(tilesOf(readFile(file)), tilesOf(saved)) << "kept again as it was read";
        } else {
            EXPECT_EQ(shownMessage(), "SAVED LEVEL COULD NOT BE READ");
            EXPECT_EQ(board().rotationsMade(), 0);
            EXPECT_FALSE(std::filesystem::exists(folder_ / file));
            leaveAndWait();
        }
        std::filesystem::remove(folder_ / file);
    }
}

// The level of savedlevel-windows-rejected.xml is the first one the game builds when started at
// that second (the generator is seeded with the time): it took three attempts, whose tiles were
// left behind in cells of the level that came of the third. Left right after it started, it
// continues.
TEST_F(SavedLevelTest, ALevelLeftRightAfterItsStartContinues) {
    headless_.clock->setSecondsNow(1799088885);
    startGame(Mode::Easy);
    const std::vector<Cell> before = cells();
    leave();
    ASSERT_TRUE(std::filesystem::exists(folder_ / file));
    EXPECT_EQ(tilesOf(readFile(file)), tilesOf(std::string(fixtures.at("savedlevel-windows-rejected.xml"))));
    startGame(Mode::Easy);
    EXPECT_EQ(shownMessage(), "LEVEL CONTINUED");
    EXPECT_EQ(cells(), before);
}

// Counters forged and the checksum made anew, as the game itself would: a board that was never
// played this way cannot score. The minimal turns and the time budget follow from the tiles;
// the time played must be a time a level can take.
TEST_F(SavedLevelTest, ForgedCountersWithAFreshChecksumAreRefused) {
    startGame(Mode::Easy);
    playSome(3, 5.0f);
    const std::int32_t tiles = board().tileCount();
    leave();
    const std::optional<SavedLevel> genuine = SavedLevel::load(Mode::Easy);
    ASSERT_TRUE(genuine);
    // A tile that every scramble needs turning back: not a cross, not a straight.
    std::size_t turning = 0;
    while (turning < genuine->grid.size() &&
           (genuine->grid[turning].kind == TileKind::none || genuine->grid[turning].kind == TileKind::cross ||
            genuine->grid[turning].kind == TileKind::straight)) {
        ++turning;
    }
    ASSERT_LT(turning, genuine->grid.size());
    // The tile's start so many quarters ahead of its solution.
    const auto startAt = [&](SavedLevel& level, std::size_t cell, std::int32_t quarters) {
        level.grid[cell].start = (level.grid[cell].solution + quarters) % 4;
    };
    const auto forgetStarts = [](SavedLevel& level) {
        for (SavedLevel::Cell& cell : level.grid) {
            cell.start.reset();
        }
    };
    struct Case {
        const char* what;
        std::function<void(SavedLevel&)> forge;
        bool continues;
    };
    const std::vector<Case> cases = {
        {"as saved", [](SavedLevel&) {}, true},
        {"a budget of two billion", [](SavedLevel& level) { level.timeBudget = 2'000'000'000; }, false},
        {"a budget one above the tiles'", [&](SavedLevel& level) { level.timeBudget = 250 * tiles + 1; },
         false},
        {"more minimal turns", [](SavedLevel& level) { level.minimalRotations += 1; }, false},
        {"minimal turns of a million", [](SavedLevel& level) { level.minimalRotations = 1'000'000; }, false},
        {"no time at all", [](SavedLevel& level) { level.elapsed = std::numeric_limits<float>::quiet_NaN(); },
         false},
        {"endless time", [](SavedLevel& level) { level.elapsed = std::numeric_limits<float>::infinity(); },
         false},
        {"more than ten million seconds", [](SavedLevel& level) { level.elapsed = 1.0e7f * 1.0001f; }, false},
        {"ten million seconds", [](SavedLevel& level) { level.elapsed = 1.0e7f; }, true},
        {"a tile started three quarters from its solution",
         [&](SavedLevel& level) { startAt(level, turning, 3); }, false},
        {"a tile started elsewhere in the scramble's reach",
         [&](SavedLevel& level) {
             const SavedLevel::Cell& cell = level.grid[turning];
             startAt(level, turning, ((*cell.start - cell.solution + 4) % 4 + 1) % 3);
         },
         false},
        {"one tile without its start", [&](SavedLevel& level) { level.grid[turning].start.reset(); }, false},
        // Files of the previous release say nothing of where the tiles started.
        {"no starts", [&](SavedLevel& level) { forgetStarts(level); }, true},
        {"no starts and more turns than the scramble makes",
         [&](SavedLevel& level) {
             forgetStarts(level);
             level.minimalRotations = 2 * tiles + 1;
         },
         false},
        {"no starts and a budget one above the tiles'",
         [&](SavedLevel& level) {
             forgetStarts(level);
             level.timeBudget = 250 * tiles + 1;
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SavedLevel forged = *genuine;
        test.forge(forged);
        ASSERT_TRUE(forged.save());
        startGame(Mode::Easy);
        EXPECT_EQ(shownMessage(), test.continues ? "LEVEL CONTINUED" : "SAVED LEVEL COULD NOT BE READ");
        EXPECT_EQ(board().rotationsMade(), test.continues ? genuine->rotationsMade : 0);
        leaveAndWait();
        std::filesystem::remove(folder_ / file);
    }
}

// Levels left by the game itself, one built for Linux, one for Windows, each with turns and locks:
// both continue on either build, and are kept again byte for byte as they were written.
TEST_F(SavedLevelTest, ALevelKeptByEitherBuildContinuesOnThisOne) {
    struct Case {
        const char* fixture;
        std::int32_t rotations;
        std::int32_t tiles;
    };
    for (const Case& test :
         {Case{"savedlevel-linux-written.xml", 8, 23}, Case{"savedlevel-windows-written.xml", 3, 19}}) {
        SCOPED_TRACE(test.fixture);
        const std::string written(fixtures.at(test.fixture));
        writeFile(file, written);
        startGame(Mode::Easy);
        EXPECT_EQ(shownMessage(), "LEVEL CONTINUED");
        EXPECT_EQ(board().rotationsMade(), test.rotations);
        EXPECT_EQ(board().tileCount(), test.tiles);
        int locked = 0;
        for (const Cell& cell : cells()) {
            locked += cell.locked ? 1 : 0;
        }
        EXPECT_EQ(locked, 2);
        leaveAndWait();
        EXPECT_EQ(readFile(file), written);
        std::filesystem::remove(folder_ / file);
    }
}

// Continued later, a level keeps its turns: undo and redo go on where they stopped. A history
// that names a cell without a tile, lies outside the grid or gives no way to turn is dropped,
// and the level still continues.
TEST_F(SavedLevelTest, AKeptLevelKeepsItsTurnsAndAForgedHistoryIsDropped) {
    startGame(Mode::Easy);
    playSome(3, 2.0f);
    key("U");
    update(turnFrame);
    const TurnHistory history = board().history();
    ASSERT_EQ(history.made().size(), 2u);
    ASSERT_EQ(history.undone().size(), 1u);
    leave();
    startGame(Mode::Easy);
    ASSERT_EQ(shownMessage(), "LEVEL CONTINUED");
    EXPECT_EQ(board().history(), history);
    Board::Cell empty{-1, -1};
    for (std::int32_t row = 0; row < Board::size && empty.row < 0; ++row) {
        for (std::int32_t column = 0; column < Board::size && empty.row < 0; ++column) {
            if (board().tile(column, row).kind() == TileKind::none) {
                empty = {column, row};
            }
        }
    }
    leaveAndWait();
    const std::string saved = readFile(file);
    const std::size_t end = saved.find("</SavedLevel>");
    ASSERT_NE(end, std::string::npos);
    const std::string at = std::to_string(empty.column) + " " + std::to_string(empty.row);
    const TurnHistory::Turn first = history.made()[0];
    const std::vector<std::string> forgeries = {
        "<Turn at=\"" + at + "\" clockwise=\"TRUE\"/>",
        "<Turn at=\"15 3\" clockwise=\"TRUE\"/>",
        "<Turn at=\"" + std::to_string(first.column) + " " + std::to_string(first.row) + "\"/>",
    };
    for (const std::string& forged : forgeries) {
        SCOPED_TRACE(forged);
        writeFile(file, saved.substr(0, end) + forged + "\r\n" + saved.substr(end));
        startGame(Mode::Easy);
        EXPECT_EQ(shownMessage(), "LEVEL CONTINUED");
        EXPECT_TRUE(board().history().made().empty());
        EXPECT_TRUE(board().history().undone().empty());
        leaveAndWait();
    }
}
