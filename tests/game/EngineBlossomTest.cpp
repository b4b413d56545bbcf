/*
 * Checks the tally shown after a solved level: how it counts the bonuses up, when it opens the
 * name entry, and how keys, actions and overlays act meanwhile. Most tests skip playing a level:
 * showTally swaps the top screen for a tally with chosen bonuses, setLowestLocal sets the score to
 * beat, and each update() is one frame of counting. The frame after the last points finishes the
 * tally and makes the hiscore check. Only the last test reaches the tally by solving a board.
 */
#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/EngineConfirmation.h"
#include "game/EngineFixture.h"
#include "game/EngineGiveup.h"
#include "game/EngineHelp.h"
#include "hiscores/HiScoreRecord.h"

namespace {

class EngineBlossomTest : public EngineFixture {
protected:
    // Rewrites "hiscore.xml" with ten entries of the given score in the mode's local table.
    void setLowestLocal(std::uint32_t mode, std::int32_t lowest) {
        // Starts from the tables in the file, so a second call for another mode builds on what the
        // first one saved.
        HiScoreSync& sync = game().hiscores();
        sync.loadLocal("hiscore.xml");
        for (int entry = 0; entry < 10; ++entry) {
            auto record = std::make_unique<HiScoreRecord>(static_cast<std::int32_t>(mode), 0);
            record->score = lowest;
            record->name = "Old";
            sync.insertLocal(mode, std::move(record));
        }
        sync.saveLocal("hiscore.xml");
        // Inserting cannot lower a table already full of better scores, and this catches that
        // case. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(sync.lowestLocalScore(mode), lowest);
    }

    // Replaces the top screen instead of pushing, so the stack keeps its height, and sets the
    // total to the sum of the three parts. The reference stays usable while overlays lie above the
    // tally, but not once another screen takes its place.
    EngineBlossom& showTally(std::int32_t layout, std::int32_t rotation, std::int32_t time) {
        Engine& engine = this->engine();
        LevelScore score;
        score.layoutBonus = layout;
        score.rotationBonus = rotation;
        score.timeBonus = time;
        score.total = layout + rotation + time;
        engine.replaceTop(std::make_unique<EngineBlossom>(engine, score));
        return *top<EngineBlossom>();
    }
};

TEST_F(EngineBlossomTest, TheTallyMovesFiveHundredPointsAFrameLayoutRotationTime) {
    startGame(Mode::Easy);
    setLowestLocal(0, 2199);
    EngineBlossom& blossom = showTally(1200, 300, 700);
    // A frame takes points from one bonus only: after 500 and 1000 just 200 of the layout bonus
    // are left, giving 1200. Rotation adds its 300 in one frame, and time adds 500 and then 200.
    // The seventh update finds nothing left and makes the check, which 2200 passes against 2199.
    const std::int32_t totals[] = {500, 1000, 1200, 1500, 2000, 2200};
    for (std::int32_t expected : totals) {
        update();
        EXPECT_EQ(blossom.total(), expected);
        EXPECT_FALSE(blossom.tallyDone());
        EXPECT_EQ(engine().screenCount(), 1u);
    }
    EXPECT_EQ(blossom.layoutBonus(), 1200);
    EXPECT_EQ(blossom.rotationBonus(), 300);
    EXPECT_EQ(blossom.timeBonus(), 700);
    update();
    EXPECT_TRUE(blossom.tallyDone());
    EXPECT_NE(top<EngineBlossomHS>(), nullptr);
}

TEST_F(EngineBlossomTest, ATileInATurnFinishesItUnderTheTally) {
    startGame(Mode::Easy);
    // Takes the first square that holds a tile. The pointer stays good when the tally replaces the
    // playing screen, because the board is reached through the engine and not through that screen.
    Tile* turning = nullptr;
    for (std::int32_t row = 0; row < Board::size && !turning; ++row) {
        for (std::int32_t column = 0; column < Board::size && !turning; ++column) {
            if (board().tile(column, row).kind() != TileKind::none) {
                turning = &board().tile(column, row);
            }
        }
    }
    ASSERT_NE(turning, nullptr);
    const std::int32_t before = turning->orientation();
    turning->rotate(true);
    // A score to beat far above the total keeps the name entry closed, so the tally stays on top
    // for the whole turn.
    setLowestLocal(0, 1000000);
    showTally(1000, 0, 0);
    ASSERT_TRUE(turning->turning());
    // Fifty frames of 0.02 make one second, while a quarter turn at speed 1 takes less than 0.25,
    // so the limit only stops a tile that never comes to rest.
    for (int frame = 0; frame < 50 && turning->turning(); ++frame) {
        update(0.02f);
    }
    EXPECT_FALSE(turning->turning());
    EXPECT_NE(turning->orientation(), before);
    EXPECT_EQ(engine().screenCount(), 1u);
}

TEST_F(EngineBlossomTest, OnlyATotalAboveTheLowestLocalScoreOpensTheNameEntry) {
    const struct {
        std::int32_t lowest;
        bool opens;
    } cases[] = {{2200, false}, {2199, true}, {2201, false}, {0, true}};
    for (const auto& c : cases) {
        // Puts the installed tables back for each case. Ten entries of 0 could not push out the
        // 2201 scores left by the case before, and the lowest score would stay too high.
        HiScoreSync::writeInstalledFiles("config");
        startGame(Mode::Normal);
        setLowestLocal(1, c.lowest);
        showTally(2200, 0, 0);
        // A total of 2200 needs five frames to count and a sixth for the check, so ten leave some
        // to spare.
        for (int frame = 0; frame < 10; ++frame) {
            update();
        }
        EXPECT_EQ(top<EngineBlossomHS>() != nullptr, c.opens) << "lowest " << c.lowest;
        EXPECT_EQ(engine().screenCount(), c.opens ? 2u : 1u);
    }
}

TEST_F(EngineBlossomTest, TheCheckReadsTheTableOfTheGamesMode) {
    startGame(Mode::Hard);
    // The easy table would turn 1000 away and the hard one lets it in, so an opened entry shows
    // which of them was read. Counting 1000 takes two frames, and the third makes the check.
    setLowestLocal(0, 5000);
    setLowestLocal(2, 100);
    showTally(1000, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        update();
    }
    EXPECT_NE(top<EngineBlossomHS>(), nullptr);
}

// Expert results have a table of their own, "hiscore_expert.xml": its lowest entry is the bar,
// whatever the hard table holds.
TEST_F(EngineBlossomTest, AnExpertTotalAboveTheExpertTablesLowestOpensTheNameEntry) {
    const struct {
        std::int32_t lowest;
        bool opens;
    } cases[] = {{1600, false}, {1599, true}, {0, true}};
    for (const auto& c : cases) {
        HiScoreSync::writeInstalledFiles("config");
        HiScoreTables expert(1, 10, 3);
        for (int entry = 0; entry < 10; ++entry) {
            auto record = std::make_unique<HiScoreRecord>(3, 0);
            record->score = c.lowest;
            record->name = "Old";
            expert.local().insert(std::move(record));
        }
        // The application lives on through the loop, so from the second case on the running game
        // has to pick up the rewritten file.
        writeFile("config/hiscore_expert.xml", expert.localDocument(""));
        startGame(Mode::Expert);
        // The hard table is made unbeatable, so the entry can open only if the expert table is the
        // one compared.
        setLowestLocal(2, 1000000);
        EngineBlossom& blossom = showTally(1500, 100, 0);
        for (int frame = 0; frame < 10; ++frame) {
            update();
        }
        EXPECT_TRUE(blossom.tallyDone());
        EXPECT_EQ(blossom.total(), 1600);
        EXPECT_EQ(top<EngineBlossomHS>() != nullptr, c.opens) << "lowest " << c.lowest;
        EXPECT_EQ(HiScoreSync::instance()->status(), "");
    }
}

TEST_F(EngineBlossomTest, WithNothingToCountTheCheckRunsOnTheFirstFrame) {
    startGame(Mode::Easy);
    EngineBlossom& blossom = showTally(0, 0, 0);
    update();
    EXPECT_TRUE(blossom.tallyDone());
    // Blank tables hold 0, which a total of 0 does not beat.
    EXPECT_EQ(engine().screenCount(), 1u);
}

TEST_F(EngineBlossomTest, TheCheckStartsNoMusic) {
    // Both files must exist before the game starts. The two tunes differ, so opening the hiscore
    // screen for the check would show up as a changed music name.
    writeFile("config/Engine.xml", "<Engine music=\"game_tune\"/>\n");
    writeFile("config/HiScoreState.xml", "<HiScoreState music=\"hiscore_tune\"/>\n");
    startGame(Mode::Easy);
    showTally(600, 0, 0);
    // 600 points take two frames and the check comes on the third; the fourth lets a late change
    // of music show.
    for (int frame = 0; frame < 4; ++frame) {
        update();
    }
    EXPECT_NE(top<EngineBlossomHS>(), nullptr);
    EXPECT_EQ(game().musicName(), "game_tune");
}

TEST_F(EngineBlossomTest, AnOverlayDuringTheCountPausesItUntilClosed) {
    startGame(Mode::Easy);
    EngineBlossom& blossom = showTally(1200, 300, 700);
    update();
    key("M");
    ASSERT_NE(top<EngineConfirmation>(), nullptr);
    // Two frames pass under the overlay and the total stays at 500. After "no" closes it, the next
    // frame goes on to 1000, so the paused frames are not made up.
    update();
    update();
    EXPECT_EQ(blossom.total(), 500);
    engine().top().onAction("no");
    update();
    EXPECT_EQ(blossom.total(), 1000);
}

TEST_F(EngineBlossomTest, KeysAndActionsWorkWhileCounting) {
    Engine& engine = startGame(Mode::Easy);
    // 5000 points need ten frames, so the tally is still counting at every key and action below.
    showTally(5000, 0, 0);
    update();
    key("Q");
    EXPECT_EQ(top<EngineConfirmation>()->text(), "exit");
    // The overlay has to go before the next key, or it would receive that key instead of the
    // tally.
    engine.pop();
    key("Escape");
    EXPECT_EQ(top<EngineConfirmation>()->text(), "menu");
    engine.pop();
    key("F1");
    EXPECT_NE(top<EngineHelp>(), nullptr);
    engine.pop();
    engine.top().onAction("giveup");
    EXPECT_NE(top<EngineGiveup>(), nullptr);
    // The give-up screen took the tally's place, so a new tally is set up to try the next action.
    showTally(5000, 0, 0);
    engine.top().onAction("again");
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    EXPECT_EQ(engine.screenCount(), 1u);
}

// The buttons from the keyboard: Return presses the focused one (here the reveal, which no key
// gives on this screen); Space stays a new level with a button focused.
TEST_F(EngineBlossomTest, ReturnPressesTheFocusedButtonAndSpaceStaysANewLevel) {
    // The layout is written before the game starts and holds a single button, so one DownArrow is
    // enough to focus it.
    writeFile("data/EngineBlossom.lay",
              "<Window>\n<Button rect=\"500 300 80 30\" action=\"giveup\"/>\n</Window>\n");
    Engine& engine = startGame(Mode::Easy);
    showTally(5000, 0, 0);
    key("DownArrow");
    key("Space");
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    showTally(5000, 0, 0);
    key("DownArrow");
    key("Return");
    EXPECT_NE(top<EngineGiveup>(), nullptr);
    EXPECT_EQ(engine.screenCount(), 1u);
}

TEST_F(EngineBlossomTest, ASolvedBoardOpensTheTallyWithTheLevelsBonuses) {
    startGame(Mode::Easy);
    // Ten seconds go by before the first click, so the time bonus is worked out for a level that
    // took some time.
    update(10.0f);
    solveByClicks();
    EngineBlossom* blossom = top<EngineBlossom>();
    ASSERT_NE(blossom, nullptr);
    // The engine's board is still there under the tally, so its score can be compared with the
    // bonuses handed over. The total is still 0 because solveByClicks stops as soon as the playing
    // screen is gone, before the tally gets a frame.
    const LevelScore expected = board().score();
    EXPECT_EQ(blossom->layoutBonus(), expected.layoutBonus);
    EXPECT_EQ(blossom->rotationBonus(), expected.rotationBonus);
    EXPECT_EQ(blossom->timeBonus(), expected.timeBonus);
    EXPECT_EQ(blossom->total(), 0);
}

} // namespace
