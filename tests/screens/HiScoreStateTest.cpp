/*
 * Opens the hiscore screen in a test game, either from the menu or with a fresh result, and checks
 * its latches, rows, highlighting, files and exchange with the server. SetUp writes a screen
 * description and a layout into the game's folder, and a test that needs different ones overwrites
 * them before it opens the screen. Buttons are worked either by a click at their place or by
 * handing their action straight to the screen. Stored results are read from the shared HiScoreSync
 * instance, which outlives a single screen, so several visits in one test build on each other's
 * tables.
 */
#include "screens/HiScoreState.h"
#include "game/EngineFixture.h"
#include "gui/LockButton.h"
#include "hiscores/HiScoreRecord.h"
#include "screens/MenuState.h"
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

class HiScoreStateTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A list.length of 9 gives ten rows, since rows run from zero up to and including it; the
        // loops over rows 0 to 9 rely on that.
        writeFile("config/HiScoreState.xml",
                  "<HiScoreState list.length=\"9\" list.step=\"40\" list.leftup=\"20 30\"\n"
                  "  list.score.displacement=\"400\">\n"
                  "<BackGroundAnimation point=\"5 5\" animation=\"sparkle\"/>\n"
                  "</HiScoreState>\n");
        std::string lay = "<Window>\n";
        const char* actions[] = {"easy", "normal", "hard", "expert", "local", "global"};
        // The six latches stand side by side, 100 pixels apart and 80 wide, so no click meant for
        // one lands on its neighbour: "easy" starts at x 10, "hard" at 210, "global" at 510.
        for (int index = 0; index < 6; ++index) {
            const std::string x = std::to_string(10 + index * 100);
            lay += "<LockButton rect=\"" + x + " 400 80 30\" action=\"" + actions[index] + "\"/>\n";
        }
        lay += "<Button rect=\"10 440 80 30\" action=\"menu\"/>\n<Button rect=\"110 440 80 30\" "
               "action=\"synchronize\"/>\n<Other rect=\"1 1 1 1\"/>\n</Window>\n";
        writeFile("config/hiscore.lay", lay);
    }

    // The game owns the screen, so the returned reference holds until the next change of state.
    // Tests that leave the screen therefore ask state() for the new one instead of using the old
    // reference.
    HiScoreState& fromMenu() {
        game().setState(HiScoreState::fromMenu(game()));
        return *state<HiScoreState>();
    }

    // Opens the screen as the end of a game does, with a result that is entered in the table of
    // its mode. The reference is bound to the current state in the same way as that of fromMenu().
    HiScoreState& afterGame(const std::string& name, std::int32_t score, Mode mode,
                            const std::string& email = "", const std::string& country = "") {
        game().setState(HiScoreState::afterGame(game(), NewResult{name, email, country, score, mode}));
        return *state<HiScoreState>();
    }

    // The action must belong to a LockButton of the layout in use, because the button found is
    // dereferenced unchecked; press() has the same condition.
    bool latched(HiScoreState& screen, const char* action) { return screen.lockButton(action)->isPressed(); }

    // Presses a button of the screen as the player would.
    void press(HiScoreState& screen, const char* action) {
        const Rect& rect = screen.lockButton(action)->rect();
        // Clicks the middle of the button, so the press goes through the game's own input
        // handling: "easy" at 10, 400 with size 80 by 30 is clicked at 50, 415.
        click(Point{rect.x + rect.width / 2, rect.y + rect.height / 2});
    }

    // The mode is the table's number: 0 easy, 1 normal, 2 hard. The list comes from the current
    // HiScoreSync instance, so it has to be fetched again after endGame().
    const HiScoreTable::List& local(std::uint32_t mode) {
        return HiScoreSync::instance()->localTable().entries(mode);
    }
};

TEST_F(HiScoreStateTest, FromTheMenuEasyAndLocalAreShownAndNothingIsHighlighted) {
    HiScoreState& screen = fromMenu();
    EXPECT_EQ(screen.modeShown(), Mode::Easy);
    EXPECT_TRUE(screen.localView());
    EXPECT_FALSE(screen.hasNew());
    EXPECT_TRUE(latched(screen, "easy"));
    EXPECT_FALSE(latched(screen, "normal"));
    EXPECT_FALSE(latched(screen, "hard"));
    EXPECT_FALSE(latched(screen, "expert"));
    EXPECT_TRUE(latched(screen, "local"));
    EXPECT_FALSE(latched(screen, "global"));
    for (std::size_t row = 0; row < 10; ++row) {
        EXPECT_FALSE(screen.highlighted(row));
        EXPECT_FALSE(screen.drawnSelected(row));
    }
    // Six latches and two plain buttons make eight widgets; the unknown "Other" element in the
    // layout adds none.
    EXPECT_EQ(screen.layout().size(), 8u);
    screen.onAction("menu");
    EXPECT_NE(state<MenuState>(), nullptr);
}

TEST_F(HiScoreStateTest, ANewHardResultIsInsertedHighlightedAndFollowedByAnotherHardGame) {
    HiScoreState& screen = afterGame("Ann", 5000, Mode::Hard, "ann@example.org", "NZ");
    EXPECT_TRUE(latched(screen, "hard"));
    EXPECT_FALSE(latched(screen, "easy"));
    EXPECT_TRUE(latched(screen, "local"));
    // The tables hold no scores yet, so 5000 goes to the very top, position 0.
    ASSERT_EQ(screen.newPosition(), std::optional<std::size_t>(0));
    EXPECT_TRUE(screen.highlighted(0));
    EXPECT_TRUE(screen.drawnSelected(0));
    EXPECT_FALSE(screen.highlighted(1));
    EXPECT_EQ(local(2)[0]->name, "Ann");
    EXPECT_EQ(local(2)[0]->email, "ann@example.org");
    // The new entry is not marked as the player's own, so its selected look here comes from being
    // the new result and not from that mark.
    EXPECT_FALSE(local(2)[0]->your);
    // The highlight belongs to the local table, where the result was inserted: it goes away in the
    // global view and must come back with the local one.
    press(screen, "global");
    EXPECT_FALSE(screen.localView());
    EXPECT_FALSE(latched(screen, "local"));
    EXPECT_FALSE(screen.highlighted(0));
    press(screen, "local");
    EXPECT_FALSE(latched(screen, "global"));
    EXPECT_TRUE(screen.highlighted(0));
    // After a game the same "menu" action leads into another game of the result's mode, while a
    // visit from the menu goes back to the menu.
    screen.onAction("menu");
    GameState* next = state<GameState>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->engine().mode(), Mode::Hard);
}

TEST_F(HiScoreStateTest, TheWayOutComesFromTheLayoutsGroupForHowTheScreenWasReached) {
    // This layout has no latches at all, so the screen must also open without them. Its two "menu"
    // buttons differ in their y, 440 against 400, which tells the test which group was used.
    writeFile("config/hiscore.lay",
              "<Window>\n"
              "<Button rect=\"110 440 80 30\" action=\"synchronize\"/>\n"
              "<FromMenu>\n<Button rect=\"10 440 80 30\" action=\"menu\"/>\n</FromMenu>\n"
              "<AfterGame>\n<Button rect=\"10 400 80 30\" action=\"menu\"/>\n</AfterGame>\n"
              "</Window>\n");
    struct Case {
        bool afterGame;
        std::int32_t shownTop; // of the one "menu" button
    };
    for (const Case& c : {Case{false, 440}, Case{true, 400}}) {
        HiScoreState& screen = c.afterGame ? afterGame("Ann", 5000, Mode::Normal) : fromMenu();
        // One shared button plus the one from the matching group; the group for the other way in
        // must add nothing. The shared "synchronize" comes first, so widget 1 is the way out.
        ASSERT_EQ(screen.layout().size(), 2u) << c.afterGame;
        EXPECT_EQ(screen.layout().widget(0).rect().y, 440) << c.afterGame;
        const Rect way = screen.layout().widget(1).rect();
        EXPECT_EQ(way.y, c.shownTop) << c.afterGame;
        click(Point{way.x + way.width / 2, way.y + way.height / 2});
        if (c.afterGame) {
            ASSERT_NE(state<GameState>(), nullptr);
            EXPECT_EQ(state<GameState>()->engine().mode(), Mode::Normal);
        } else {
            EXPECT_NE(state<MenuState>(), nullptr);
        }
    }
}

TEST_F(HiScoreStateTest, ModeButtonsLatchLikeRadioButtons) {
    // Easy is latched at the start; each press must latch its own button and release the one
    // before, first easy and then normal.
    HiScoreState& screen = fromMenu();
    press(screen, "normal");
    EXPECT_EQ(screen.modeShown(), Mode::Normal);
    EXPECT_TRUE(latched(screen, "normal"));
    EXPECT_FALSE(latched(screen, "easy"));
    EXPECT_FALSE(latched(screen, "hard"));
    press(screen, "hard");
    EXPECT_EQ(screen.modeShown(), Mode::Hard);
    EXPECT_FALSE(latched(screen, "normal"));
}

TEST_F(HiScoreStateTest, AResultWithoutANameIsStoredAsUnnamed) {
    afterGame("", 300, Mode::Normal);
    EXPECT_EQ(local(1)[0]->name, "UNNAMED");
    EXPECT_EQ(local(1)[0]->score, 300);
}

TEST_F(HiScoreStateTest, AResultThatBeatsNoEntryIsNeitherInsertedNorHighlighted) {
    // Unused rows hold entries of score 0, so -5 beats none of them.
    afterGame("Ann", -5, Mode::Easy);
    HiScoreState& screen = *state<HiScoreState>();
    // hasNew() tells that the screen was reached with a result, not that the result found a place.
    // Without a place newRow() is 10, one past the last row, so it matches no row that is drawn.
    EXPECT_TRUE(screen.hasNew());
    EXPECT_FALSE(screen.newPosition().has_value());
    EXPECT_EQ(screen.newRow(), 10u);
    for (std::size_t row = 0; row < 10; ++row) {
        EXPECT_FALSE(screen.highlighted(row));
    }
}

// An expert result goes into the expert table, shown under the EXPERT latch; that table has no
// global view, which says so in the table's place.
TEST_F(HiScoreStateTest, AnExpertResultIsHighlightedInTheExpertTableUnderItsLatch) {
    HiScoreState& screen = afterGame("Ann", 5000, Mode::Expert);
    EXPECT_EQ(screen.modeShown(), Mode::Expert);
    EXPECT_TRUE(latched(screen, "expert"));
    EXPECT_FALSE(latched(screen, "hard"));
    ASSERT_EQ(screen.newPosition(), std::optional<std::size_t>(0));
    EXPECT_TRUE(screen.highlighted(0));
    // The table is filled up with empty entries, so one result still gives ten rows.
    ASSERT_EQ(screen.rowCount(), 10u);
    EXPECT_EQ(screen.shownList()[0]->name, "Ann");
    EXPECT_EQ(screen.shownList()[0]->score, 5000);
    EXPECT_EQ(screen.tableNote(), "");
    // The three other tables must keep their empty entries of score 0; the expert result may not
    // spill into them.
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        for (const auto& entry : local(mode)) {
            EXPECT_EQ(entry->score, 0);
        }
    }
    // The expert table is kept in a file of its own, with mode 3 in its records.
    EXPECT_NE(readFile("config/hiscore_expert.xml").find("score=\"5000\" mode=\"3\" name=\"Ann\""),
              std::string::npos);

    press(screen, "global");
    EXPECT_EQ(screen.rowCount(), 0u);
    EXPECT_EQ(screen.tableNote(), HiScoreState::expertGlobalNote);
    // Changing the mode keeps the chosen view: "global" is still latched here, so the hard table
    // appears in its global view and the note goes away.
    press(screen, "hard");
    EXPECT_FALSE(latched(screen, "expert"));
    EXPECT_EQ(screen.tableNote(), "");
    EXPECT_EQ(screen.rowCount(), 10u) << "the hard table's global view";
    // The new position is remembered through the detour over another mode and view, so the
    // highlight returns with the expert table's local view.
    press(screen, "expert");
    press(screen, "local");
    EXPECT_FALSE(latched(screen, "hard"));
    EXPECT_TRUE(screen.highlighted(0));
    screen.onAction("menu");
    ASSERT_NE(state<GameState>(), nullptr);
    EXPECT_EQ(state<GameState>()->engine().mode(), Mode::Expert);
}

// The local file is saved when its tables changed: by a new result, not by the end of a level's
// check nor by a visit from the menu with nothing new.
TEST_F(HiScoreStateTest, TheLocalFileIsSavedOnlyWhenItsTablesChange) {
    // The game starts before the file gets its old time, so a write made during the start cannot
    // be mistaken for one made by the steps checked below.
    game();
    const std::filesystem::path file = folder_ / "config/hiscore.xml";
    // A full day back, so that a save shows as a different time even where the file system keeps
    // times coarsely.
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    // As the file system keeps it (Windows to a tenth of a microsecond).
    const auto longAgo = std::filesystem::last_write_time(file);
    game().hiscores().loadTables();
    EXPECT_EQ(std::filesystem::last_write_time(file), longAgo) << "the end of a level's check";
    fromMenu();
    EXPECT_EQ(std::filesystem::last_write_time(file), longAgo) << "a visit from the menu";
    EXPECT_EQ(HiScoreSync::instance()->status(), "");
    afterGame("Ann", 300, Mode::Easy);
    EXPECT_NE(std::filesystem::last_write_time(file), longAgo) << "a new result";
    EXPECT_NE(readFile("config/hiscore.xml").find("name=\"Ann\""), std::string::npos);
}

TEST_F(HiScoreStateTest, TheMusicKeyStartsTheScreensMusic) {
    writeFile("config/HiScoreState.xml", "<HiScoreState music=\"hiscore_tune\"/>\n");
    // Another tune plays first, so the name seen at the end must come from opening the screen.
    game().playMusic("menu_tune");
    EXPECT_EQ(game().musicName(), "menu_tune");
    fromMenu();
    EXPECT_EQ(game().musicName(), "hiscore_tune");
}

TEST_F(HiScoreStateTest, TheGlobalViewNumbersRowsByGuidAndSelectsThePlayersScoringEntries) {
    std::string top = "<Top100>\r\n";
    const struct {
        int guid;
        int score;
        const char* your;
    } records[] = {{41, 900, "TRUE"}, {42, 800, "FALSE"}, {43, 0, "TRUE"}};
    for (const auto& r : records) {
        top += "<Record your=\"" + std::string(r.your) + "\" guid=\"" + std::to_string(r.guid) +
               "\" score=\"" + std::to_string(r.score) +
               "\" mode=\"0\" name=\"N\" email=\"\" country=\"\" extended_info=\"\"/>\r\n";
    }
    writeFile("config/hiscore_global.xml", top + "</Top100>\r\n");
    HiScoreState& screen = fromMenu();
    // In the local view the place is the row plus one.
    EXPECT_EQ(screen.place(3), 4);
    press(screen, "global");
    EXPECT_EQ(screen.place(0), 41);
    // The numbering runs on beyond the three records: row 9 shows 50, which is the first guid, 41,
    // plus 9.
    EXPECT_EQ(screen.place(9), 50);
    EXPECT_TRUE(screen.drawnSelected(0));
    EXPECT_FALSE(screen.drawnSelected(1));
    // The player's own entry of score 0 is on its row, in the ordinary fonts.
    EXPECT_EQ(screen.shownList()[2]->name, "N");
    EXPECT_TRUE(screen.shownList()[2]->your);
    EXPECT_FALSE(screen.drawnSelected(2));
    // Rows past the last record are filled with nameless entries.
    EXPECT_EQ(screen.shownList()[3]->name, "");
}

TEST_F(HiScoreStateTest, ALateAnswerKeepsTheRecordSetSinceItsRequest) {
    // Ann's record must be in the table before the request goes out, so that the answer has an
    // entry to give its guid to.
    afterGame("Ann", 300, Mode::Easy);
    // Holding the answer back keeps the exchange open while the player leaves and plays again.
    headless_.http->hold();
    headless_.http->setAnswer({HttpFailure::none,
                               "<ServerAnswer client_guid=\"G\">\r\n<RegistrationInfo>\r\n"
                               "<Record guid=\"4\" score=\"300\" mode=\"0\" name=\"Ann\"/>\r\n"
                               "</RegistrationInfo>\r\n</ServerAnswer>\r\n"});
    state<HiScoreState>()->onAction("synchronize");
    // The player leaves before the answer, plays, and sets a new record.
    game().setState(std::make_unique<MenuState>(game()));
    afterGame("Bob", 500, Mode::Easy);
    headless_.http->release();
    // The wait is bounded, so an exchange that does not end makes the checks fail instead of
    // hanging the test.
    for (int frame = 0; frame < 1000 && HiScoreSync::instance()->syncRunning(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A frame runs after the exchange has ended and before the tables are checked.
    update();
    // The answer knows nothing of Bob: his newer record must stay on top with guid 0, while Ann's
    // gets guid 4. Replacing the table with the answer would lose Bob.
    EXPECT_EQ(local(0)[0]->name, "Bob");
    EXPECT_EQ(local(0)[0]->guid, 0);
    EXPECT_EQ(local(0)[1]->name, "Ann");
    EXPECT_EQ(local(0)[1]->guid, 4);
    const std::string file = readFile("config/hiscore.xml");
    EXPECT_NE(file.find("guid=\"0\" score=\"500\" mode=\"0\" name=\"Bob\""), std::string::npos) << file;
    EXPECT_NE(file.find("guid=\"4\" score=\"300\" mode=\"0\" name=\"Ann\""), std::string::npos) << file;
    // The next run reads what the files hold.
    endGame();
    // Opens the screen in a new game, so Bob and the client guid "G" can come only from what was
    // saved.
    fromMenu();
    EXPECT_EQ(HiScoreSync::instance()->status(), "");
    EXPECT_EQ(local(0)[0]->name, "Bob");
    EXPECT_EQ(HiScoreSync::instance()->clientGuid(), "G");
}

TEST_F(HiScoreStateTest, AHiscoreFileThatCannotBeSavedSaysSoOnTheStatusLine) {
    // The file has to go first, because a directory cannot be created where a regular file has the
    // name. The folder inside it keeps the directory from being empty, so a rename cannot put a
    // saved file in its place either.
    std::filesystem::remove(folder_ / "config/hiscore.xml");
    std::filesystem::create_directories(folder_ / "config/hiscore.xml/in the way");
    afterGame("Ann", 300, Mode::Easy);
    EXPECT_EQ(HiScoreSync::instance()->status(), "CANT SAVE HISCORES.");
    EXPECT_NE(readFile("gamelog.log").find("Error:Cant open file ./config/hiscore.xml"), std::string::npos);
}

TEST_F(HiScoreStateTest, RowsRunFromZeroToTheListLengthWhileEntriesLast) {
    const struct {
        const char* length;
        std::size_t rows;
    } cases[] = {{"9", 10}, {"10", 10}, {"3", 4}, {"0", 1}, {"-1", 0}};
    for (const auto& c : cases) {
        writeFile("config/HiScoreState.xml",
                  std::string("<HiScoreState list.length=\"") + c.length + "\"/>\n");
        EXPECT_EQ(fromMenu().rowCount(), c.rows) << c.length;
    }
}

TEST_F(HiScoreStateTest, RowTextsAndSecondLines) {
    EXPECT_EQ(HiScoreState::rowText(1, "Ann"), "1. Ann");
    // An empty name is drawn as dashes, behind the number as usual.
    EXPECT_EQ(HiScoreState::rowText(10, ""), "10. ------------");
    EXPECT_EQ(HiScoreState::secondLine("NZ", "a@b.org"), "Country: NZ. Email: a@b.org");
    // Each part appears only if its field is filled; the email part keeps its leading space even
    // when no country stands before it.
    EXPECT_EQ(HiScoreState::secondLine("", "a@b.org"), " Email: a@b.org");
    EXPECT_EQ(HiScoreState::secondLine("NZ", ""), "Country: NZ.");
    EXPECT_EQ(HiScoreState::secondLine("", ""), "");
}

TEST_F(HiScoreStateTest, EachFieldOfARowIsCutToItsColumnWithAnEllipsis) {
    // "a" 30 pixels wide (also in "Email"), "b" 10, "." 2; the other characters measure nothing.
    writeFile("data/cut.fnt", "<FontData font.height=\"10\">\n<Symbol c=\"a\" w=\"30\"/>\n"
                              "<Symbol c=\"b\" w=\"10\"/>\n<Symbol c=\".\" w=\"2\"/>\n</FontData>\n");
    const std::string fonts =
        "list.font=\"cut\" list.font.selected=\"cut\" list.font.emailcountry=\"cut\" "
        "list.font.emailcountry.gray=\"cut\" list.length=\"9\" list.score.displacement=\"64\"";
    const struct {
        const char* columns;
        const char* name;
        const char* email;
        const char* country;
        const char* row;
        const char* secondLine;
    } cases[] = {
        {"list.name.width=\"100\" list.country.width=\"40\" list.emailcountry.width=\"110\"", "aaaaa", "ab",
         "bbbbbb", "1. aaa...", "Country: bbb.... Email: ab"},
        {"list.name.width=\"100\" list.country.width=\"40\" list.emailcountry.width=\"120\"", "aaaaa", "abab",
         "bbbbbb", "1. aaa...", "Country: bbb.... Email: ab..."},
        {"list.name.width=\"152\" list.emailcountry.width=\"100\"", "aaaaa", "aaa", "", "1. aaaaa",
         " Email: aa..."},
        // Without the widths: the name ends where the score begins, the others have their defaults.
        {"", "aaaaa", "aaaaaaaaa", "bbbbbbbbbbbb", "1. a...", "Country: bbbbbbbbb.... Email: aaaaaaa..."},
    };
    std::int32_t score = 5000;
    for (const auto& c : cases) {
        writeFile("config/HiScoreState.xml", "<HiScoreState " + fonts + " " + c.columns + "/>\n");
        // Each result above the one before, so it is the first row.
        HiScoreState& screen = afterGame(c.name, score += 1000, Mode::Easy, c.email, c.country);
        ASSERT_TRUE(screen.highlighted(0));
        EXPECT_EQ(screen.drawnRowText(0), c.row) << c.columns;
        EXPECT_EQ(screen.drawnSecondLine(0), c.secondLine) << c.columns;
        // Four results at most are in the table, so the last row stays empty; its dashes measure
        // nothing in this font and must not be cut.
        EXPECT_EQ(screen.drawnRowText(9), "10. ------------") << c.columns;
    }
}

TEST_F(HiScoreStateTest, TheShownTimeCountsTheUpdates) {
    HiScoreState& screen = fromMenu();
    update(0.5f);
    update(0.25f);
    EXPECT_FLOAT_EQ(screen.shownTime(), 0.75f);
}

TEST_F(HiScoreStateTest, SynchronizeStartsTheExchange) {
    HiScoreState& screen = fromMenu();
    screen.onAction("synchronize");
    // The post starts on its own after the action, without a frame being run, so the test polls
    // for it, for about two seconds at most.
    for (int wait = 0; wait < 200 && headless_.http->postsStarted() == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(headless_.http->postsStarted(), 1);
}

} // namespace
