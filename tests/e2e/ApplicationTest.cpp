/*
 * Boots the complete game through a GameDriver, feeds it keys, mouse moves and window events, and
 * checks what the player would see or hear: volume, messages, music, loading bar, fade, pointer
 * and shutdown. Input is only queued by the driver calls, so a step has to follow before its
 * effect can be read. Tests that need the menu first run through loading with reachMenu, while the
 * frame time and loading tests look at the game from its very first frames. No state passes from
 * one test to another, as each builds its own driver.
 */
#include "2d/Renderer.h"
#include "application/FrameTimer.h"
#include "audio/SoundChannel.h"
#include "audio/SoundPlayer.h"
#include "e2e/GameDriver.h"
#include "screens/LoadingState.h"
#include "screens/MenuState.h"
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int addKey = 107;
constexpr int subtractKey = 109;

// Returns void because ASSERT macros need that in a helper. The limit of 1000 frames turns a
// loading screen that never finishes into a failure instead of an endless loop.
void reachMenu(GameDriver& driver) {
    for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
        ASSERT_TRUE(driver.step());
    }
    ASSERT_NE(driver.screen<MenuState>(), nullptr);
}

} // namespace

TEST(Application, VolumeKeysStopAtTheirEndsAndAlwaysShowTheMessage) {
    GameDriver driver;
    reachMenu(driver);
    // The start value sets the distances: six presses have to cover the 40 points up to 100 and
    // stop there, then eleven have to cover the 100 points down to 0.
    EXPECT_EQ(driver.game().volume(), 60);
    for (int press = 0; press < 6; ++press) {
        driver.key(addKey);
        // One frame per press, so that the presses are handled one at a time.
        driver.step();
    }
    EXPECT_EQ(driver.game().volume(), 100);
    EXPECT_EQ(driver.game().message(), "MUSIC VOLUME: 100%");
    for (int press = 0; press < 11; ++press) {
        driver.key(subtractKey);
        driver.step();
    }
    EXPECT_EQ(driver.game().volume(), 0);
    EXPECT_EQ(driver.game().message(), "MUSIC VOLUME: 0%");
    ASSERT_NE(driver.game().music(), nullptr);
    // The percentage must also have reached the channel that is playing, which keeps its volume on
    // a scale of its own.
    EXPECT_EQ(driver.game().music()->volume(), SoundChannel::volumeToHundredths(0));
}

TEST(Application, MessageShowsForOneSecond) {
    GameDriver driver;
    reachMenu(driver);
    driver.game().showMessage("HELLO");
    // A default frame is 0.02 s, so 48 frames make 0.96 s, just inside the second, and the 4 that
    // follow make 1.04 s, just past it.
    driver.steps(48);
    EXPECT_TRUE(driver.game().messageShown());
    driver.steps(4);
    EXPECT_FALSE(driver.game().messageShown());
    // A message that has run out must not keep the next one from showing.
    driver.game().showMessage("AGAIN");
    EXPECT_TRUE(driver.game().messageShown());
}

TEST(Application, SameMusicKeepsPlayingAndOtherMusicReplacesIt) {
    GameDriver driver;
    reachMenu(driver);
    const SoundChannel* menuMusic = driver.game().music();
    ASSERT_NE(menuMusic, nullptr);
    driver.game().playMusic("music_menu");
    // The same address means the channel was left playing, not started again.
    EXPECT_EQ(driver.game().music(), menuMusic);
    driver.game().playMusic("music_game");
    // The name tells the new tune here; an address would not do, since a new channel may be
    // allocated where the old one was.
    EXPECT_EQ(driver.game().musicName(), "music_game");
    EXPECT_NE(driver.game().music(), nullptr);
    // An unknown name still ends the tune that was playing and leaves no channel behind.
    driver.game().playMusic("no_such_tune");
    EXPECT_EQ(driver.game().music(), nullptr);
}

// The buttons play their clicks through the player they find, which must be the game's.
TEST(Application, TheGamesSoundPlayerIsTheOneButtonsFindWhileTheGameRuns) {
    GameDriver driver;
    SoundPlayer* player = SoundPlayer::instance();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->play("click", 100, 128));
    driver.shutdown();
    // The driver still exists at this point, so it is the shutdown itself that must withdraw the
    // player.
    EXPECT_EQ(SoundPlayer::instance(), nullptr);
}

TEST(Application, FirstFrameUpdatesWithZeroAndTheNextWithTheFirstFramesTime) {
    GameDriver driver;
    EXPECT_EQ(FrameTimer::step(), 0.0f);
    driver.step(0.05);
    EXPECT_FLOAT_EQ(FrameTimer::step(), 0.05f);
}

// Four names and a four-frame bar of 0.25 s a frame. Each frame loads as many as fit in its
// loading time (at least one), the bar shows how many are loaded, and the menu comes on the
// update after the last load.
TEST(Application, LoadingFillsEachFrameItsTimeAndTheBarFollows) {
    // A way for time to pass while loading, and the bar frame expected after each step. The bar
    // frame is one less than the names loaded: at 3 ms a load the first step loads three (frame 2)
    // and the second the last one (frame 3).
    struct Case {
        const char* name;
        double secondsPerRead;
        std::vector<int> barFrames;
    };
    const Case cases[] = {
        {"loading takes no time", 0.0, {3}},
        {"each load takes 3 ms", 0.003, {2, 3}},
        {"each load takes longer than a frame's loading time", 0.02, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the cache list and the bar's animation in the game's folder. The name "back" is
        // listed twice and counts twice, which is why the total below is 4.
        GameDriver driver({}, [](const std::filesystem::path& folder) {
            std::ofstream(folder / "config/cache.xml")
                << "<Cache loading.x=\"10\" loading.y=\"20\">\n<Animation name=\"back\"/>\n<Animation "
                   "name=\"menu\"/>\n"
                   "<Animation name=\"cursor\"/>\n<Animation name=\"back\"/>\n</Cache>\n";
            std::ofstream(folder / "data/loading.anm")
                << "<AnimationData image=\"loading.bmp\" delay=\"0.25\" dims=\"8 8\">\n<Frame p=\"0 0\"/>\n"
                   "<Frame p=\"8 0\"/>\n<Frame p=\"16 0\"/>\n<Frame p=\"24 0\"/>\n</AnimationData>\n";
        });
        // The fake clock moves on whenever it is read, so loading seems to take time without the
        // test waiting for it.
        driver.headless().clock->advanceOnEveryRead(c.secondsPerRead);
        LoadingState* loading = driver.screen<LoadingState>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->total(), 4);
        std::vector<int> barFrames;
        // The limit of 10 steps ends the loop if loading stops making progress; the comparison
        // below then fails.
        while (loading->pendingCount() > 0 && barFrames.size() < 10) {
            driver.step();
            // Even the step that loads the last name must leave the loading screen up; the menu
            // comes one step later.
            ASSERT_EQ(driver.screen<LoadingState>(), loading);
            barFrames.push_back(static_cast<int>(loading->progress().time() / 0.25f));
        }
        EXPECT_EQ(barFrames, c.barFrames);
        driver.step();
        EXPECT_NE(driver.screen<MenuState>(), nullptr);
    }
}

TEST(Application, MenuFadesInOverThreeSecondsInFullScreen) {
    GameDriver driver({}, [](const std::filesystem::path& folder) {
        std::ofstream(folder / "config/DDRenderer2D.xml") << "<DDRenderer2D windowed=\"FALSE\">\n";
    });
    reachMenu(driver);
    // The menu counts from its first update; 1.5 s in, the step is 1.5 x 85 truncated.
    driver.steps(75);
    // The tolerance leaves room for one frame of 0.02 s more or less.
    EXPECT_NEAR(driver.screen<MenuState>()->shownTime(), 1.5f, 0.03f);
    driver.step();
    // One frame changes the brightness by about 1.7 (0.02 x 85), hence the tolerance of 2.
    EXPECT_NEAR(driver.display().brightness(), 127, 2);
    // 156 frames since the menu came make 3.12 s, past the 3 s at which 3 x 85 reaches the full
    // 255.
    driver.steps(80);
    EXPECT_EQ(driver.display().brightness(), 255);
}

TEST(Application, GamePointerHidesWhenThePointerLeavesAndReturnsWithTheNextMove) {
    GameDriver driver;
    reachMenu(driver);
    driver.mouse(MouseEventKind::Move, {100, 100});
    driver.step();
    EXPECT_TRUE(driver.game().cursorShown());
    WindowEvent left;
    left.kind = WindowEvent::Kind::MouseLeft;
    driver.headless().window->queue(left);
    driver.step();
    EXPECT_FALSE(driver.game().cursorShown());
    driver.mouse(MouseEventKind::Move, {5, 5});
    driver.step();
    EXPECT_TRUE(driver.game().cursorShown());
}

// Each switch of Alt+Enter moves the window under a pointer that stands still, which reports no
// motion. Where the pointer is over the game after it, the game's own pointer is drawn there at
// once; back in a window with the pointer elsewhere on the desktop, it waits for the pointer to
// come back instead of staying painted where it was.
TEST(Application, AfterEachSwitchTheGamePointerIsWhereThePointerIs) {
    // Where the window reports the pointer after each switch; nullopt means it reports no place
    // over the game.
    struct Case {
        const char* name;
        std::optional<Point> inFullScreen;
        std::optional<Point> backInAWindow;
    };
    const Case cases[] = {
        {"over the game both times", Point{600, 400}, Point{200, 150}},
        {"beside the window after it", Point{600, 400}, std::nullopt},
        {"full screen cannot tell", std::nullopt, Point{10, 470}},
    };
    // The game's pointer is drawn with its hot spot on the point.
    const auto drawnAt = [](Point point) {
        return Point{point.x - GameApp::cursorHotSpot, point.y - GameApp::cursorHotSpot};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver driver;
        reachMenu(driver);
        driver.mouse(MouseEventKind::Move, {100, 100});
        WindowEvent toggle;
        toggle.kind = WindowEvent::Kind::ToggleFullscreen;
        // The place is set before the switch is handled, because no mouse event will tell the game
        // about it.
        driver.headless().window->placePointer(c.inFullScreen);
        driver.headless().window->queue(toggle);
        driver.step();
        ASSERT_FALSE(Renderer::instance().isWindowed());
        EXPECT_TRUE(driver.game().cursorShown()) << "in full screen the pointer is over the game";
        // Without a reported place the pointer stays where the last move put it, at 100, 100.
        EXPECT_EQ(driver.game().cursorPosition(), drawnAt(c.inFullScreen.value_or(Point{100, 100})));

        driver.headless().window->placePointer(c.backInAWindow);
        driver.headless().window->queue(toggle);
        driver.step();
        ASSERT_TRUE(Renderer::instance().isWindowed());
        // Back in a window, no reported place means the pointer is elsewhere, so here nullopt
        // hides it, unlike in full screen.
        EXPECT_EQ(driver.game().cursorShown(), c.backInAWindow.has_value());
        if (c.backInAWindow) {
            EXPECT_EQ(driver.game().cursorPosition(), drawnAt(*c.backInAWindow));
            EXPECT_FALSE(driver.headless().window->systemCursorShown()) << "the game draws its own";
        }
        // Whatever the case left behind, an ordinary move shows the pointer again.
        driver.mouse(MouseEventKind::Move, {5, 5});
        driver.step();
        EXPECT_TRUE(driver.game().cursorShown());
    }
}

TEST(Application, ClosingTheWindowEndsTheLoopWithTheOrderlyShutdown) {
    GameDriver driver;
    reachMenu(driver);
    driver.close();
    // A step returns false once the loop has ended.
    EXPECT_FALSE(driver.step());
    driver.shutdown();
    // The log is read only after the shutdown, since the line with the counts must be its last.
    const std::string log = driver.file("gamelog.log");
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
}
