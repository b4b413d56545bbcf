/*
 * Plays an easy round through the whole game, from the menu click to the saved hiscore file, and
 * measures how little of an idle board is redrawn. The fixture owns the GameDriver; the tests
 * queue input on it, and the game sees that input only when a step handles it. The round is one
 * long chain: the score expected is summed from the bonuses, then followed through the tally, the
 * name entry and the file.
 */
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "game/TileView.h"
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreSync.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "screens/HiScoreState.h"
#include "screens/MenuState.h"
#include <array>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr int tabKey = 9;
constexpr int returnKey = 13;
constexpr int backSpaceKey = 8;

// Quarter turns the left button must make to bring a tile from where it stands to its solution,
// counting the positions that look the same (a straight every half turn, a cross always).
std::int32_t leftClicksNeeded(const Tile& tile) {
    const std::int32_t period = tile.kind() == TileKind::cross      ? 1
                                : tile.kind() == TileKind::straight ? 2
                                                                    : 4;
    // A left click lowers the orientation by one, so the difference is the number of clicks. In
    // C++ the result of % keeps the sign of the dividend, hence the added period: orientation 0
    // with solution 3 gives -3, then 1, one click from 0 round to 3. A straight at 3 with solution
    // 0 gives 3 % 2 = 1.
    return ((tile.orientation() - tile.solutionOrientation()) % period + period) % period;
}

Point centreOf(std::int32_t column, std::int32_t row) {
    return Point{column * TileView::pixels + TileView::pixels / 2,
                 row * TileView::pixels + TileView::pixels / 2};
}

class FullRound : public testing::Test {
protected:
    void SetUp() override {
        // The game is installed with both hiscore files (blank tables with a valid checksum).
        const std::filesystem::path config = driver_.folder() / "config";
        if (!std::filesystem::exists(config / "hiscore.xml")) {
            HiScoreSync::writeInstalledFiles(config.string());
        }
    }

    template <typename Screen> Screen* topScreen() {
        GameState* game = driver_.screen<GameState>();
        return game ? dynamic_cast<Screen*>(&game->engine().top()) : nullptr;
    }

    // The condition is tested before each step and once more after the last one, so one that
    // already holds costs no frame. The default of 3000 frames is 60 seconds of game time at 0.02
    // a frame; a game that quits ends the wait with false.
    template <typename Condition> bool stepUntil(Condition condition, int frames = 3000) {
        for (int frame = 0; frame < frames && !condition(); ++frame) {
            if (!driver_.step()) {
                return false;
            }
        }
        return condition();
    }

    // Types the Latin-1 text as a player's keyboard and text input do, a character a frame.
    void typeText(const std::string& text) {
        for (char c : text) {
            driver_.type(c);
            driver_.step();
        }
    }

    // The pixels of the picture's part, row after row.
    std::vector<std::uint32_t> pixelsOf(const Rect& part) {
        std::vector<std::uint32_t> pixels;
        const std::vector<std::uint32_t>& frame = driver_.display().frame();
        for (std::int32_t y = part.y; y < part.y + part.height; ++y) {
            // 640 is the width of a frame row; part must lie inside the picture, as nothing here
            // clips it.
            const auto row = frame.begin() + y * 640;
            pixels.insert(pixels.end(), row + part.x, row + part.x + part.width);
        }
        return pixels;
    }

    // Types into the active field until it takes no more, the refused character's frame drawn;
    // returns how many characters were taken.
    int fillActiveField(EngineBlossomHS& entry) {
        // The reference follows the live field, which is how the loop sees whether a character was
        // taken: an unchanged size means a refusal. The limit of 100 ends the loop for a field
        // that never refuses.
        const std::string& text = entry.text(entry.activeField());
        int taken = 0;
        for (std::size_t before = text.size(); taken < 100; ++taken) {
            typeText("w");
            if (text.size() == before) {
                break;
            }
            before = text.size();
        }
        return taken;
    }

    GameDriver driver_;
};

TEST_F(FullRound, AnEasyLevelSolvedByClicksEndsInTheHiscoreTable) {
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<MenuState>() != nullptr; }));
    driver_.steps(10);
    driver_.saveFrame("e2e_round_menu");

    // The menu's "EASY" entry.
    driver_.click(Point{343, 192});
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<GameState>() != nullptr; }));
    Engine& engine = driver_.screen<GameState>()->engine();
    Board& board = engine.board();
    EXPECT_EQ(engine.mode(), Mode::Easy);
    EXPECT_EQ(driver_.game().musicName(), "music_game");
    driver_.steps(5);
    driver_.saveFrame("e2e_round_playing");
    EXPECT_FALSE(driver_.headless().window->textInputOn()) << "no input method over the board";

    // Clicks still owed to each cell, keyed by column and row; tiles that already look solved,
    // crosses among them, get no entry.
    std::map<std::pair<int, int>, std::int32_t> remaining;
    std::int32_t clicksPlanned = 0;
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board.tile(column, row);
            if (tile.kind() != TileKind::none && leftClicksNeeded(tile) > 0) {
                remaining[{column, row}] = leftClicksNeeded(tile);
                clicksPlanned += leftClicksNeeded(tile);
            }
        }
    }
    ASSERT_GT(clicksPlanned, 0);
    // One click per tile and round; a round lasts longer than a quarter turn, so no click meets a
    // tile that is still turning.
    std::int32_t clicksMade = 0;
    // The playing screen is looked up before each round, so that no new round of clicks goes to a
    // screen that has replaced it. clicks refers into the map: a tile that needs 3 is clicked in
    // the first three rounds.
    while (topScreen<EnginePlaying>() && clicksMade < clicksPlanned) {
        for (auto& [cell, clicks] : remaining) {
            if (clicks > 0) {
                driver_.click(centreOf(cell.first, cell.second));
                --clicks;
                ++clicksMade;
            }
        }
        driver_.steps(15);
    }
    // A click that turned nothing would show up here as a missing rotation.
    EXPECT_EQ(board.rotationsMade(), clicksMade);
    ASSERT_TRUE(stepUntil([&] { return topScreen<EngineBlossom>() != nullptr; }, 100));
    EXPECT_EQ(board.liveCount(), board.tileCount());

    EngineBlossom& blossom = *topScreen<EngineBlossom>();
    const std::int32_t sum = blossom.layoutBonus() + blossom.rotationBonus() + blossom.timeBonus();
    // Each tile was turned back exactly by the turns its scramble counted: no turn beyond the
    // minimum, so the full rotation bonus of easy mode.
    EXPECT_EQ(board.rotationsMade(), board.minimalRotations());
    EXPECT_EQ(blossom.rotationBonus(), 5000);
    std::int32_t last = blossom.total();
    bool stepsOfAtMost500 = true;
    for (int frame = 0; frame < 1000 && !blossom.tallyDone(); ++frame) {
        driver_.step();
        // Comparing the total with that of the previous frame catches a jump larger than one
        // update allows; the flag makes a failure show once, not per frame.
        stepsOfAtMost500 = stepsOfAtMost500 && blossom.total() - last <= EngineBlossom::pointsPerUpdate;
        last = blossom.total();
        if (frame == 3) {
            driver_.saveFrame("e2e_round_tally");
        }
    }
    EXPECT_TRUE(stepsOfAtMost500);
    EXPECT_EQ(blossom.total(), sum);
    // No step lies between the end of the tally and this check: the name entry must be on top as
    // soon as the tally is done.
    ASSERT_NE(topScreen<EngineBlossomHS>(), nullptr);
    driver_.steps(20);

    EXPECT_TRUE(driver_.headless().window->textInputOn());

    // The bytes are Latin-1, while the driver sends UTF-8: 0xfc goes out as 0xc3 0xbc and must be
    // one byte again in the field's text.
    typeText("J\xfcrgen \xd8");
    driver_.key(tabKey);
    driver_.step();
    typeText("ann@example.org");
    driver_.key(tabKey);
    driver_.step();
    typeText("NZ");
    EngineBlossomHS& entry = *topScreen<EngineBlossomHS>();
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "J\xfcrgen \xd8");
    EXPECT_EQ(entry.text(EngineBlossomHS::emailField), "ann@example.org");
    EXPECT_EQ(entry.text(EngineBlossomHS::countryField), "NZ");
    driver_.steps(20);
    driver_.saveFrame("e2e_round_entry");

    // A full field refuses the next character and flashes its text for a moment.
    driver_.key(tabKey);
    // From the country field the first tab wraps to the name and the second reaches the e-mail;
    // the one step that follows handles both.
    driver_.key(tabKey);
    driver_.step();
    ASSERT_EQ(entry.activeField(), EngineBlossomHS::emailField);
    const Rect field = entry.fieldRect(EngineBlossomHS::emailField);
    const int taken = fillActiveField(entry);
    EXPECT_GT(taken, 10);
    EXPECT_TRUE(entry.fullCueShown(EngineBlossomHS::emailField));
    driver_.saveFrame("e2e_round_entry_full");
    // The text now fills the field, so its left half shows the same characters in both pictures,
    // and a difference there comes from how they are drawn.
    const Rect typed{field.x, field.y, field.width / 2, field.height};
    const std::vector<std::uint32_t> cue = pixelsOf(typed);
    // The cast drops a fraction of a frame, so one more step makes sure that the whole cue time
    // has passed.
    driver_.steps(static_cast<int>(EngineBlossomHS::fullCueSeconds / GameDriver::defaultStep) + 1);
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::emailField));
    EXPECT_NE(pixelsOf(typed), cue) << "the cue shows on the field's text";
    // taken leaves out the refused character, so this many backspaces bring back exactly the
    // address that stood there before the filling.
    for (int i = 0; i < taken; ++i) {
        driver_.key(backSpaceKey);
    }
    driver_.steps(30);
    EXPECT_EQ(entry.text(EngineBlossomHS::emailField), "ann@example.org");

    driver_.key(returnKey);
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<HiScoreState>() != nullptr; }, 5));
    HiScoreState& hiscores = *driver_.screen<HiScoreState>();
    EXPECT_EQ(driver_.game().musicName(), "music_hiscore");
    EXPECT_FALSE(driver_.headless().window->textInputOn()) << "the text input is the entry's alone";
    EXPECT_EQ(hiscores.modeShown(), Mode::Easy);
    ASSERT_EQ(hiscores.newPosition(), std::optional<std::size_t>(0));
    EXPECT_TRUE(hiscores.highlighted(0));
    driver_.steps(200);
    driver_.saveFrame("e2e_round_hiscore");

    // The saved table reads back with a valid checksum and holds the new record.
    FakeHttpClient http;
    FakeClock clock;
    // A second HiScoreSync reads the file on its own, apart from the table the game holds in
    // memory. The game is still running, so the record must be on disk already and not wait for
    // the shutdown.
    HiScoreSync reread(http, clock, HiScoreServerSettings{});
    reread.loadLocal("hiscore.xml");
    EXPECT_EQ(reread.status(), "");
    const HiScoreRecord& stored = *reread.localTable().entries(0)[0];
    EXPECT_EQ(stored.name, "J\xfcrgen \xd8");
    EXPECT_EQ(stored.email, "ann@example.org");
    EXPECT_EQ(stored.country, "NZ");
    EXPECT_EQ(stored.score, sum);
    const std::string saved = driver_.file("config/hiscore.xml");
    EXPECT_NE(saved.find("checksum=\"" + reread.localChecksum() + "\""), std::string::npos);
    EXPECT_NE(saved.find("name=\"J\xfcrgen \xd8\" email=\"ann@example.org\" country=\"NZ\""),
              std::string::npos);
    EXPECT_EQ(driver_.file("config/EngineBlossomHSDefault.xml"),
              "<EngineBlossomHSDefault\r\n\tdefault_name=\"J\xfcrgen "
              "\xd8\"\r\n\tdefault_email=\"ann@example.org\"\r\n"
              "\tdefault_country=\"NZ\"\r\n/>\r\n");

    // "menu" after a finished game starts another game in the same mode.
    hiscores.onAction("menu");
    ASSERT_NE(driver_.screen<GameState>(), nullptr);
    EXPECT_EQ(driver_.screen<GameState>()->engine().mode(), Mode::Easy);
    driver_.step();

    // The log is read after the shutdown because its last line, the count of errors and warnings,
    // has to be the end of the file. The application is gone from here on; only the driver's files
    // can still be read.
    driver_.shutdown();
    const std::string log = driver_.file("gamelog.log");
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
}

} // namespace

TEST_F(FullRound, AnIdleBoardRedrawsOnlyTheLittleThatMoves) {
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<MenuState>() != nullptr; }));
    driver_.click(Point{343, 192});
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<GameState>() != nullptr; }));
    driver_.steps(50);
    std::int64_t changedPixels = 0;
    constexpr int frames = 100;
    for (int frame = 0; frame < frames; ++frame) {
        driver_.step();
        for (const Rect& part : driver_.display().changed()) {
            changedPixels += std::int64_t{part.width} * part.height;
        }
    }
    // An average over the 100 frames: 5 percent of 640 by 480 is 15360 pixels a frame, so a single
    // frame may exceed that if others make up for it. Parts that overlap count twice.
    const double share = static_cast<double>(changedPixels) / (frames * 640.0 * 480.0);
    EXPECT_LT(share, 0.05) << "share of the picture redrawn per frame";
}
