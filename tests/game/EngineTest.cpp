/*
 * Checks the running game from outside: HUD strings through static functions that need no game,
 * then layout, music and backgrounds read from XML, the clock, and the stack of screens. The tests
 * built on the fixture drive a headless game by simulated keys, clicks and frame times, and read
 * the results back from the engine and board. A test that needs a configuration file writes it
 * before startGame. Small screens and states defined here write to a log or counter owned by the
 * test, which shows when screens are covered or destroyed.
 */
#include "application/FrontEnd.h"
#include "application/WindowShell.h"
#include "game/EngineConfirmation.h"
#include "game/EngineFixture.h"
#include "game/EngineHelp.h"
#include "io/MemoryStream.h"
#include "io/XmlReader.h"
#include "screens/MenuState.h"
#include <vector>

namespace {

struct JoinedCase {
    std::int32_t live;
    std::int32_t tiles;
    const char* text;
};

TEST(EngineHudText, JoinedCountsAreThreeDigitsEach) {
    // Three digits are a minimum width, not a limit: 7 is padded to 007, while 1234 keeps all four
    // digits.
    const JoinedCase cases[] = {
        {0, 16, "000/016"},   {161, 170, "161/170"}, {7, 123, "007/123"},
        {10, 100, "010/100"}, {99, 205, "099/205"},  {1234, 5, "1234/005"},
    };
    for (const JoinedCase& c : cases) {
        EXPECT_EQ(Engine::joinedText(c.live, c.tiles), c.text) << c.live << " of " << c.tiles;
    }
}

struct TimeCase {
    float elapsed;
    const char* text;
};

TEST(EngineHudText, TimeIsMinutesAndSecondsOfTheWholeSecondsPlayed) {
    // Fractions are cut, not rounded, so 59.9 stays 00:59 and 599.99 stays 09:59. Minutes never
    // roll over into hours: 7387 is 123 * 60 + 7 and reads 123:07.
    const TimeCase cases[] = {
        {0.0f, "00:00"},  {5.0f, "00:05"},     {59.9f, "00:59"},   {60.0f, "01:00"},
        {90.0f, "01:30"}, {7387.0f, "123:07"}, {599.99f, "09:59"}, {600.0f, "10:00"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Engine::timeText(c.elapsed), c.text) << c.elapsed;
    }
}

TEST(EngineHudText, TheModeIsNamedInCapitals) {
    EXPECT_EQ(Engine::modeText(Mode::Easy), "EASY");
    EXPECT_EQ(Engine::modeText(Mode::Normal), "NORMAL");
    EXPECT_EQ(Engine::modeText(Mode::Hard), "HARD");
    EXPECT_EQ(Engine::modeText(Mode::Expert), "EXPERT");
}

TEST(EngineHudText, ScoreIsThePlainDecimal) {
    EXPECT_EQ(Engine::scoreText(0), "0");
    EXPECT_EQ(Engine::scoreText(25000), "25000");
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class EngineTest : public EngineFixture {};

TEST_F(EngineTest, SettingsComeFromEngineXmlWithBackgroundsInFileOrder) {
    writeFile(
        "config/Engine.xml",
        "<Engine score.rect=\"1 2 3 4\" score.font=\"comic\" time.rect=\"5 6 7 8\" time.font=\"comic\"\n"
        "  joined.rect=\"9 10 11 12\" joined.font=\"comic\" mode.rect=\"13 14 15 16\" mode.font=\"comic\"\n"
        "  music=\"game_tune\" other=\"x\">\n"
        "<BackGroundAnimation point=\"10 20\" animation=\"first\"/>\n"
        "<BackGroundAnimation point=\"30 40\" animation=\"second\"/>\n"
        "</Engine>\n");
    Engine& engine = startGame(Mode::Easy);
    EXPECT_EQ(engine.scoreRect(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(engine.timeRect(), (Rect{5, 6, 7, 8}));
    EXPECT_EQ(engine.joinedRect(), (Rect{9, 10, 11, 12}));
    EXPECT_EQ(engine.modeRect(), (Rect{13, 14, 15, 16}));
    EXPECT_EQ(engine.musicName(), "game_tune");
    // The line above checks the name the engine read, this one that the name was handed on to the
    // game.
    EXPECT_EQ(game().musicName(), "game_tune");
    // Fatal on a mismatch, because the next lines index both entries.
    ASSERT_EQ(engine.backgrounds().size(), 2u);
    EXPECT_EQ(engine.backgrounds()[0]->position(), (Point{10, 20}));
    EXPECT_EQ(engine.backgrounds()[1]->position(), (Point{30, 40}));
}

TEST_F(EngineTest, AnUnknownElementPassesItsAttributesToTheEngineAndEndsItsElement) {
    // The unknown element's end closes the inner reading of "Engine"; the outer one still takes
    // the following background animation.
    writeFile("config/Engine.xml", "<Engine score.rect=\"1 2 3 4\">\n"
                                   "<Panel time.rect=\"5 6 7 8\" music=\"from_panel\"/>\n"
                                   "<BackGroundAnimation point=\"1 1\" animation=\"a\"/>\n"
                                   "</Engine>\n");
    Engine& engine = startGame(Mode::Easy);
    EXPECT_EQ(engine.scoreRect(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(engine.timeRect(), (Rect{5, 6, 7, 8}));
    EXPECT_EQ(engine.musicName(), "from_panel");
    EXPECT_EQ(engine.backgrounds().size(), 1u);
}

TEST_F(EngineTest, AShortRectangleSetsTheFieldsReadBeforeTheFailure) {
    // The first joined.rect fills all four fields with known values. The second sets 7 and 8, then
    // fails at "x", so the 3 and 4 of the first remain.
    writeFile("config/Engine.xml", "<Engine joined.rect=\"1 2 3 4\" joined.rect=\"7 8 x\"/>\n");
    EXPECT_EQ(startGame(Mode::Easy).joinedRect(), (Rect{7, 8, 3, 4}));
}

TEST_F(EngineTest, WithoutEngineXmlTheMenuMusicStopsAtTheFirstLevel) {
    // Music has to be set beforehand: otherwise the empty name below would hold even if starting a
    // level left the music alone.
    game().playMusic("menu_tune");
    Engine& engine = startGame(Mode::Normal);
    EXPECT_EQ(engine.musicName(), "");
    EXPECT_EQ(game().musicName(), "");
    EXPECT_TRUE(engine.backgrounds().empty());
    EXPECT_EQ(engine.scoreRect(), (Rect{}));
}

TEST_F(EngineTest, TheFirstLevelIsGeneratedUnderThePlayingScreen) {
    Engine& engine = startGame(Mode::Hard);
    ASSERT_EQ(engine.screenCount(), 1u);
    EXPECT_NE(top<EnginePlaying>(), nullptr);
    EXPECT_EQ(engine.mode(), Mode::Hard);
    EXPECT_GT(board().tileCount(), 160);
    // The source has to be live from the start, before any tile is turned.
    EXPECT_TRUE(board().tile(board().sourceColumn(), board().sourceRow()).live());
}

TEST_F(EngineTest, HiddenBackgroundsKeepAdvancing) {
    writeFile("config/Engine.xml",
              "<Engine>\n<BackGroundAnimation point=\"0 0\" animation=\"a\"/>\n</Engine>\n");
    Engine& engine = startGame(Mode::Easy);
    const AnimationPlayer& animation = *engine.backgrounds()[0]->animation();
    update(0.25f);
    key("Tab");
    EXPECT_FALSE(engine.showBackground());
    update(0.5f);
    key("Tab");
    EXPECT_TRUE(engine.showBackground());
    // 0.25 seconds shown plus 0.5 hidden. An animation that paused while hidden would stand at
    // 0.25.
    EXPECT_FLOAT_EQ(animation.time(), 0.75f);
}

TEST_F(EngineTest, TheClockStandsStillWhileTheWindowIsMinimised) {
    startGame(Mode::Easy);
    update(1.0f);
    // Taken from the board rather than assumed to be 1.0, so that the checks below measure
    // differences alone.
    const float played = board().elapsed();
    const auto window = [&](WindowEvent::Kind kind) {
        WindowEvent event;
        event.kind = kind;
        // Queueing alone is not enough: the shell has to handle the events before the next update
        // for the window's new state to count.
        headless_.window->queue(event);
        application().shell().handleEvents();
    };
    window(WindowEvent::Kind::Minimised);
    update(30.0f);
    // Compared exactly, since no part of the 30 seconds may reach the clock. The check after
    // restoring adds floats and so allows rounding.
    EXPECT_EQ(board().elapsed(), played);
    window(WindowEvent::Kind::Restored);
    update(2.0f);
    EXPECT_FLOAT_EQ(board().elapsed(), played + 2.0f);
}

TEST_F(EngineTest, OnlyTheTopScreenIsUpdatedSoOverlaysFreezeTheBoardAndTheClock) {
    Engine& engine = startGame(Mode::Easy);
    update(1.0f);
    const float elapsed = board().elapsed();
    const std::int32_t bonus = board().layoutBonus();
    // Both loops stop once this is set, so exactly one tile, the first found, is clicked.
    Tile* turning = nullptr;
    for (std::int32_t column = 0; column < Board::size && !turning; ++column) {
        for (std::int32_t row = 0; row < Board::size && !turning; ++row) {
            if (board().tile(column, row).kind() != TileKind::none) {
                turning = &board().tile(column, row);
                click(centreOf(column, row));
            }
        }
    }
    ASSERT_NE(turning, nullptr);
    // Read after the click but before any update, so the turn is still pending while the overlays
    // are open.
    const std::int32_t orientation = turning->orientation();
    for (const char* overlay : {"F1", "M"}) {
        key(overlay);
        // Fatal, because the pop below would otherwise take away the playing screen itself.
        ASSERT_EQ(engine.screenCount(), 2u) << overlay;
        update(5.0f);
        EXPECT_EQ(board().elapsed(), elapsed) << overlay;
        EXPECT_EQ(board().layoutBonus(), bonus) << overlay;
        EXPECT_EQ(turning->orientation(), orientation) << overlay;
        engine.pop();
    }
    // Shows that the click was kept and not lost. Without this, the equal orientations above would
    // also hold for a click that never started a turn.
    update(turnFrame);
    EXPECT_NE(turning->orientation(), orientation);
    EXPECT_GT(board().elapsed(), elapsed);
}

TEST_F(EngineTest, AKeyThatChangesScreensIsNotSeenByTheNewTopScreen) {
    // Escape opens the confirmation, whose no key is also Escape: the same press must not
    // close it again. F1 opens the help, which Escape would close.
    writeFile("config/EngineConfirmationMenu.xml", "<EngineConfirmation yes.key=\"Y\" no.key=\"Escape\"/>\n");
    Engine& engine = startGame(Mode::Easy);
    key("Escape");
    ASSERT_EQ(engine.screenCount(), 2u);
    EXPECT_NE(top<EngineConfirmation>(), nullptr);
    // A separate press does reach the confirmation, which proves that its no key is bound and that
    // the first press was really withheld from it.
    key("Escape");
    ASSERT_EQ(engine.screenCount(), 1u);
    key("F1");
    ASSERT_EQ(engine.screenCount(), 2u);
    EXPECT_NE(top<EngineHelp>(), nullptr);
}

namespace {

// Asks for its own end and a new top screen inside its key handler, then goes on using itself.
class SelfReplacing : public EngineScreen {
public:
    SelfReplacing(Engine& engine, std::vector<std::string>& log) : EngineScreen(engine, ""), log_(log) {}
    // Logging here puts the destruction in order with the handler's own entry, which is what the
    // test compares.
    ~SelfReplacing() override { log_.push_back("destroyed"); }
    void keyPressed(const std::string& key) override {
        engine().pop();
        engine().push(std::make_unique<EngineHelp>(engine()));
        // Writes a member after the pop. If the pop destroyed this screen at once, this would
        // touch freed memory.
        lastKey_ = key;
        // The count reads 2 whether the pop and push are applied or still waiting (2 - 1 + 1), so
        // the order of the log entries is what tells when the screen went.
        log_.push_back("handled " + lastKey_ + " over " + std::to_string(engine().screenCount()) +
                       " screens");
    }

private:
    // Owned by the test and written to by the destructor, so it must outlive the screen.
    std::vector<std::string>& log_;
    std::string lastKey_;
};

// The same for the whole game: asks for the menu, then goes on using itself.
class SelfEnding : public State {
public:
    SelfEnding(GameApp& game, std::vector<std::string>& log) : State(game), log_(log) {}
    ~SelfEnding() override { log_.push_back("destroyed"); }
    void keyPressed(const std::string& key) override {
        game().setState(game().frontEnd().menu(game()));
        // Still uses this state after its replacement was requested, so the old state has to live
        // until the handler returns.
        lastKey_ = key;
        log_.push_back("handled " + lastKey_);
    }

private:
    std::vector<std::string>& log_;
    std::string lastKey_;
};

} // namespace

TEST_F(EngineTest, AScreenChangeAskedForInAHandlerTakesEffectWhenTheHandlerReturns) {
    std::vector<std::string> log;
    Engine& engine = startGame(Mode::Easy);
    // Outside a handler a push takes effect at once, as the count on the next line shows.
    engine.push(std::make_unique<SelfReplacing>(engine, log));
    ASSERT_EQ(engine.screenCount(), 2u);
    key("X");
    // Comparing the whole log checks the order and also that the screen was destroyed exactly
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"handled X over 2 screens", "destroyed"}));
    ASSERT_EQ(engine.screenCount(), 2u);
    EXPECT_NE(top<EngineHelp>(), nullptr);

    log.clear();
    // This replaces the state that held the engine, so the engine reference is not used from here
    // on.
    game().setState(std::make_unique<SelfEnding>(game(), log));
    key("X");
    EXPECT_EQ(log, (std::vector<std::string>{"handled X", "destroyed"}));
    EXPECT_NE(state<MenuState>(), nullptr);
}

// A tool-tip or a highlight must not stay drawn on a screen that an overlay covers.
TEST_F(EngineTest, AScreenIsToldWhenAnotherCoversIt) {
    class Counting : public EngineScreen {
    public:
        // The count lives in the test, so it can still be read after the screen has been replaced.
        Counting(Engine& engine, int& covered) : EngineScreen(engine, ""), covered_(covered) {}
        void covered() override { ++covered_; }

    private:
        int& covered_;
    };
    int covered = 0;
    Engine& engine = startGame(Mode::Easy);
    // Replaces the playing screen instead of covering it, so the counting screen is the bottom one
    // and nothing has covered it yet.
    engine.replaceTop(std::make_unique<Counting>(engine, covered));
    EXPECT_EQ(covered, 0);
    engine.push(std::make_unique<EngineHelp>(engine));
    EXPECT_EQ(covered, 1);
    engine.pop();
    // After the pop the counting screen is on top again. Replacing it removes it rather than
    // covers it, so the count stays at 1.
    engine.replaceTop(std::make_unique<EngineHelp>(engine));
    EXPECT_EQ(covered, 1);
}

TEST_F(EngineTest, StackOperationsKeepTheScreenBeneathAsItWas) {
    Engine& engine = startGame(Mode::Easy);
    // Keeps the address, so a playing screen that was destroyed and built again would not pass for
    // the same one.
    EngineScreen* playing = &engine.top();
    engine.push(std::make_unique<EngineHelp>(engine));
    EXPECT_EQ(&engine.screen(0), playing);
    // Swaps the overlay alone: the count stays at 2 and the screen below is untouched.
    engine.replaceTop(std::make_unique<EngineHelp>(engine));
    EXPECT_EQ(engine.screenCount(), 2u);
    EXPECT_EQ(&engine.screen(0), playing);
    engine.pop();
    EXPECT_EQ(&engine.top(), playing);
}

} // namespace
