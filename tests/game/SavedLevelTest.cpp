/*
 * Checks that an unsolved level is written to a file per mode when the game is left for the menu,
 * and is taken up again when that mode is next started. The tests drive the real engine through
 * the fixture: start a game, play with clicks and timed updates, leave, then look at the file, the
 * board and the message. They share the one file for Easy, so a test that loops removes it before
 * the next round.
 */
#include "game/SavedLevel.h"
#include "game/EngineBlossom.h"
#include "game/EngineFixture.h"
#include "screens/MenuState.h"
#include <filesystem>
#include <vector>

namespace {

// A level left unsolved, continued: the tests leave a game for the menu and choose the mode again.
class SavedLevelTest : public EngineFixture {
protected:
    static constexpr const char* file = "config/savedlevel_easy.xml";

    // What has to survive saving for one tile; the defaulted comparison lets two whole boards be
    // compared with a single EXPECT_EQ.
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
                const Tile& tile = board().tile(column, row);
                all.push_back({tile.kind(), tile.orientation(), tile.solutionOrientation(), tile.locked()});
            }
        }
        return all;
    }
    void leave() { game().setState(std::make_unique<MenuState>(game())); }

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
    // Replaces the first occurrence only, on a copy of the save. An empty result means that the
    // piece to replace was not found.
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
        // Only the last entry may be empty. An empty one before it comes from an edit that found
        // nothing, and the round would no longer test that edit.
        ASSERT_FALSE(text.empty() && &text != &broken.back())
            << "the save no longer holds what the test edits";
        writeFile(file, text);
        startGame(Mode::Easy);
        EXPECT_EQ(board().rotationsMade(), 0) << text.substr(0, 80);
        EXPECT_NE(game().message(), "LEVEL CONTINUED");
        EXPECT_FALSE(std::filesystem::exists(folder_ / file));
        game().setState(std::make_unique<MenuState>(game()));
        std::filesystem::remove(folder_ / file);
    }
    // Read once after the rounds, so one such entry in the log is enough to pass; it does not tell
    // which text caused it.
    EXPECT_NE(readFile("gamelog.log").find("Error:Saved level savedlevel_easy.xml is damaged or was edited"),
              std::string::npos);
}
