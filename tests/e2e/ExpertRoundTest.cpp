/*
 * Plays an expert level to its end by clicks, enters a name and follows the result into the
 * hiscore screen, the files on disk and a second start of the game. The fixture copies the
 * installed game into a temporary folder, and both starts use that folder and the same home, so
 * what the second one shows can only have come from disk. The local hiscore file and the request
 * text are recorded before play and compared again afterwards, to show that the expert result
 * enters neither.
 */
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "gui/LockButton.h"
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreSync.h"
#include "screens/HiScoreState.h"
#include "screens/MenuState.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr Point expertEntry{343, 336};
constexpr Point hiscoreEntry{343, 384};
constexpr int returnKey = 13;

// Quarter turns the left button must make to bring a tile to its solution.
std::int32_t leftClicksNeeded(const Tile& tile) {
    // The period is the number of quarter turns after which a tile looks the same, so a cross
    // never needs a click. A left click lowers the orientation: a straight tile at 3 with solution
    // 0 needs 3 % 2 = 1 click. Adding the period keeps the result from going negative: a bent tile
    // at 0 with solution 3 gives -3, then 1.
    const std::int32_t period = tile.kind() == TileKind::cross      ? 1
                                : tile.kind() == TileKind::straight ? 2
                                                                    : 4;
    return ((tile.orientation() - tile.solutionOrientation()) % period + period) % period;
}

// An installed game with a player's home of its own, started as often as a test likes: the expert
// table it keeps must survive the end of the game, and leave the exchanged tables alone.
class ExpertRound : public testing::Test {
protected:
    // The random name keeps runs apart, and the copy keeps whatever the game writes out of the
    // installed files.
    void SetUp() override {
        std::random_device seed;
        root_ = fs::temp_directory_path() /
                ("gridbloom-expert-" + std::to_string(seed()) + std::to_string(seed()));
        fs::create_directories(root_ / "data");
        fs::copy(GRIDBLOOM_GAME_DIR, root_ / "data", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Every driver made from this gets the same two folders, which is what makes a second driver a
    // restart for the same player.
    GameDriver::Installed player() const { return {root_ / "data", root_ / "home"}; }
    fs::path playersHiscores() const { return root_ / "home/.local/share/gridbloom"; }

    // The local file the game reads: the player's own, or the installed one before he has one.
    std::string localFile() const {
        const fs::path own = playersHiscores() / HiScoreSync::localFile;
        return contents(fs::exists(own) ? own : root_ / "data/config" / HiScoreSync::localFile);
    }
    // Reads in binary so that comparisons see the bytes as they are on disk. A file that cannot be
    // opened gives an empty text.
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Steps until the condition holds. It is tested before each step, so one that already holds
    // costs no frame, and once more after the last. False means that the frames ran out or the
    // game ended first.
    template <typename Condition>
    static bool stepUntil(GameDriver& driver, Condition condition, int frames = 3000) {
        for (int frame = 0; frame < frames && !condition(); ++frame) {
            if (!driver.step()) {
                return false;
            }
        }
        return condition();
    }

    // Null while any screen other than the game is up, so it can be polled while the level opens.
    static Engine* engineOf(GameDriver& driver) {
        GameState* game = driver.screen<GameState>();
        return game ? &game->engine() : nullptr;
    }

    // Solves the level by left clicks, one per tile and round, each round longer than a turn.
    static void solveByClicks(GameDriver& driver, Board& board) {
        // A tile needs three clicks at most, one per round: 3, 2, 1, 0. The fourth round is to
        // spare.
        for (int round = 0; round < 4 && !board.isSolved(); ++round) {
            for (std::int32_t row = 0; row < Board::size; ++row) {
                for (std::int32_t column = 0; column < Board::size; ++column) {
                    const Tile& tile = board.tile(column, row);
                    if (tile.kind() != TileKind::none && leftClicksNeeded(tile) > 0) {
                        // Aims at the middle of the cell.
                        driver.click(Point{column * TileView::pixels + TileView::pixels / 2,
                                           row * TileView::pixels + TileView::pixels / 2});
                    }
                }
            }
            // Lets the turns finish, because the next round works out the clicks from the
            // orientation each tile has then.
            driver.steps(15);
        }
    }

    static void press(GameDriver& driver, HiScoreState& screen, const char* latch) {
        const Rect& rect = screen.lockButton(latch)->rect();
        driver.click(Point{rect.x + rect.width / 2, rect.y + rect.height / 2});
        driver.step();
    }

    fs::path root_;
};

TEST_F(ExpertRound, AnExpertResultIsKeptApartFromTheExchangedTablesAndSurvivesARestart) {
    std::string requestBefore;
    const std::string localBefore = localFile();
    std::int32_t total = 0;
    {
        // This game lives only inside the block, so it has ended before the second one starts; the
        // total is kept outside for comparison there.
        GameDriver driver(player());
        ASSERT_TRUE(stepUntil(driver, [&] { return driver.screen<MenuState>() != nullptr; }));
        // Taken at the menu, before there is any result, as the text that later requests must
        // still equal.
        requestBefore = driver.game().hiscores().loadTables().requestText();

        driver.click(expertEntry);
        ASSERT_TRUE(stepUntil(driver, [&] { return engineOf(driver) != nullptr; }));
        Engine& engine = *engineOf(driver);
        ASSERT_EQ(engine.mode(), Mode::Expert);
        driver.steps(5);
        solveByClicks(driver, engine.board());
        ASSERT_TRUE(stepUntil(
            driver, [&] { return dynamic_cast<EngineBlossom*>(&engine.top()) != nullptr; }, 100));
        EngineBlossom& blossom = dynamic_cast<EngineBlossom&>(engine.top());
        ASSERT_TRUE(stepUntil(
            driver, [&] { return blossom.tallyDone(); }, 1000));
        // Read only when the tally is done, since this is the score that the file and the table
        // must show.
        total = blossom.total();
        ASSERT_GT(total, 0);
        // The tally is no longer the top screen by now: the name entry has been put over it.
        ASSERT_NE(dynamic_cast<EngineBlossomHS*>(&engine.top()), nullptr) << "the name entry opens";

        for (const char character : std::string("Ada")) {
            driver.type(character);
            driver.step();
        }
        driver.key(returnKey);
        ASSERT_TRUE(stepUntil(
            driver, [&] { return driver.screen<HiScoreState>() != nullptr; }, 5));
        HiScoreState& hiscores = *driver.screen<HiScoreState>();
        EXPECT_EQ(hiscores.modeShown(), Mode::Expert);
        EXPECT_TRUE(hiscores.lockButton("expert")->isPressed());
        EXPECT_FALSE(hiscores.lockButton("hard")->isPressed());
        // The result must rank first, so the checks of row 0 that follow are about this player's
        // entry.
        ASSERT_EQ(hiscores.newPosition(), std::optional<std::size_t>(0));
        EXPECT_TRUE(hiscores.highlighted(0));
        EXPECT_EQ(hiscores.drawnRowText(0), "1. Ada");
        driver.steps(200);
        driver.saveFrame("e2e_expert_hiscore");

        // Expert results have no global table, so this view has to show a note in place of rows.
        press(driver, hiscores, "global");
        EXPECT_EQ(hiscores.rowCount(), 0u);
        EXPECT_EQ(hiscores.tableNote(), HiScoreState::expertGlobalNote);
        std::string noteShown;
        // The note is drawn in several lines; joining them with single spaces must give back the
        // whole text, with no word lost at a break.
        for (const std::string& line : hiscores.noteLines()) {
            noteShown += (noteShown.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(noteShown, HiScoreState::expertGlobalNote);
        EXPECT_GT(hiscores.noteLines().size(), 1u) << "the list font's note is wider than the name column";
        driver.steps(5);
        driver.saveFrame("e2e_expert_global");

        EXPECT_EQ(HiScoreSync::instance()->status(), "");
        // Had the expert result been added to the exchanged tables, the request would differ from
        // the one taken at the menu.
        EXPECT_EQ(HiScoreSync::instance()->requestText(), requestBefore);
        EXPECT_EQ(localFile(), localBefore);
        const std::string expert = contents(playersHiscores() / HiScoreSync::expertFile);
        // Looks for the attributes exactly as written to the file, in this order; expert is stored
        // as mode 3.
        EXPECT_NE(expert.find("score=\"" + std::to_string(total) + "\" mode=\"3\" name=\"Ada\""),
                  std::string::npos);
        // The backup must already match the main file, not lag one save behind it.
        EXPECT_EQ(contents(playersHiscores() / HiScoreSync::expertBackupFile), expert);
    }
    // Checked again because the game has now ended, and ending it must not write the result to the
    // local file either.
    EXPECT_EQ(localFile(), localBefore);

    // A new start of the game, with a new set of services: the menu's hiscores, then EXPERT.
    GameDriver again(player());
    ASSERT_TRUE(stepUntil(again, [&] { return again.screen<MenuState>() != nullptr; }));
    again.click(hiscoreEntry);
    ASSERT_TRUE(stepUntil(
        again, [&] { return again.screen<HiScoreState>() != nullptr; }, 100));
    HiScoreState& hiscores = *again.screen<HiScoreState>();
    // Coming from the menu, the screen opens on the easy table, so the expert one has to be chosen
    // by its button.
    EXPECT_EQ(hiscores.modeShown(), Mode::Easy);
    press(again, hiscores, "expert");
    EXPECT_EQ(hiscores.modeShown(), Mode::Expert);
    EXPECT_FALSE(hiscores.lockButton("easy")->isPressed());
    // The table is full, with the new result in its first row.
    ASSERT_EQ(hiscores.rowCount(), 10u);
    EXPECT_EQ(hiscores.shownList()[0]->name, "Ada");
    EXPECT_EQ(hiscores.shownList()[0]->score, total);
    EXPECT_FALSE(hiscores.highlighted(0)) << "nothing is new from the menu";
    EXPECT_EQ(HiScoreSync::instance()->status(), "");
    EXPECT_EQ(HiScoreSync::instance()->requestText(), requestBefore);
    // Shut down explicitly, so that the last comparison also covers what the game writes as it
    // ends.
    again.shutdown();
    EXPECT_EQ(localFile(), localBefore);
}

} // namespace
