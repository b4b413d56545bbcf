/*
 * Runs the whole game without a real window and checks what surrounds play: volume keys, messages,
 * music changes, frame times, loading, the fade-in, the pointer and the shutdown. Each test owns a
 * GameDriver, and an event it queues takes effect only in the next step, so a check of an event
 * follows a step. Steps last 0.02 s by default, so 50 of them make a second. Most tests first go
 * through loading with reachMenu; the loading test replaces the data before the game starts and
 * times the loads with the fake clock.
 */
#include "application/FrameTimer.h"
#include "audio/SoundChannel.h"
#include "e2e/GameDriver.h"
#include "screens/LoadingState.h"
#include "screens/MenuState.h"
#include <gtest/gtest.h>

namespace {

constexpr int addKey = 107;
constexpr int subtractKey = 109;

void reachMenu(GameDriver& driver) {
    // At most 1000 frames, 20 s of game time, so a game that never gets to the menu fails the test
    // instead of hanging it.
    for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
        ASSERT_TRUE(driver.step());
    }
    ASSERT_NE(driver.screen<MenuState>(), nullptr);
}

} // namespace

TEST(Application, VolumeKeysStopAtTheirEndsAndAlwaysShowTheMessage) {
    GameDriver driver;
    reachMenu(driver);
    EXPECT_EQ(driver.game().volume(), 60);
    // Six presses must be enough to get from 60 to 100, and the eleven below from 100 to 0;
    // presses left over must not move the volume past its end.
    for (int press = 0; press < 6; ++press) {
        driver.key(addKey);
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
    // At volume 0 the music still has its channel, turned down rather than removed, so raising the
    // volume can bring it back.
    ASSERT_NE(driver.game().music(), nullptr);
    EXPECT_EQ(driver.game().music()->volume(), SoundChannel::volumeToHundredths(0));
}

TEST(Application, MessageShowsForOneSecond) {
    GameDriver driver;
    reachMenu(driver);
    driver.game().showMessage("HELLO");
    // 48 frames are 0.96 s and the four after them make 1.04 s, so the one-second limit falls
    // between the checks and rounding cannot decide them.
    driver.steps(48);
    EXPECT_TRUE(driver.game().messageShown());
    driver.steps(4);
    EXPECT_FALSE(driver.game().messageShown());
    driver.game().showMessage("AGAIN");
    EXPECT_TRUE(driver.game().messageShown());
}

TEST(Application, SameMusicKeepsPlayingAndOtherMusicReplacesIt) {
    GameDriver driver;
    reachMenu(driver);
    const SoundChannel* menuMusic = driver.game().music();
    ASSERT_NE(menuMusic, nullptr);
    driver.game().playMusic("music_menu");
    // The same channel object shows that asking for the tune already playing did not start it
    // afresh.
    EXPECT_EQ(driver.game().music(), menuMusic);
    driver.game().playMusic("music_game");
    // Compared by name, since a new channel may get the address of the one it replaces.
    EXPECT_EQ(driver.game().musicName(), "music_game");
    EXPECT_NE(driver.game().music(), nullptr);
    // A tune that cannot be found leaves silence, not the previous tune playing on.
    driver.game().playMusic("no_such_tune");
    EXPECT_EQ(driver.game().music(), nullptr);
}

TEST(Application, FirstFrameUpdatesWithZeroAndTheNextWithTheFirstFramesTime) {
    GameDriver driver;
    EXPECT_EQ(FrameTimer::step(), 0.0f);
    // The driver advances the clock before the tick, so this frame measures the 0.05 s just
    // passed.
    driver.step(0.05);
    EXPECT_FLOAT_EQ(FrameTimer::step(), 0.05f);
}

// Four names and a four-frame bar of 0.25 s a frame. Each frame loads as many as fit in its
// loading time (at least one), the bar shows how many are loaded, and the menu comes on the
// update after the last load.
TEST(Application, LoadingFillsEachFrameItsTimeAndTheBarFollows) {
    struct Case {
        const char* name;
        double secondsPerRead;
        std::vector<int> barFrames;
    };
    // With n names loaded the bar shows frame n - 1. At 3 ms a load three fit in the first frame
    // (bar frame 2) and the fourth follows in the second (3); at 20 ms each frame loads just one.
    const Case cases[] = {
        {"loading takes no time", 0.0, {3}},
        {"each load takes 3 ms", 0.003, {2, 3}},
        {"each load takes longer than a frame's loading time", 0.02, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The driver calls this after copying the data and before creating the game, so the game
        // starts with these files.
        GameDriver driver({}, [](const std::filesystem::path& folder) {
            std::ofstream(folder / "config/cache.xml")
                << "<Cache loading.x=\"10\" loading.y=\"20\">\n<Animation name=\"back\"/>\n<Animation "
                   "name=\"menu\"/>\n"
                   "<Animation name=\"cursor\"/>\n<Animation name=\"back\"/>\n</Cache>\n";
            std::ofstream(folder / "data/loading.anm")
                << "<AnimationData image=\"loading.bmp\" delay=\"0.25\" dims=\"8 8\">\n<Frame p=\"0 0\"/>\n"
                   "<Frame p=\"8 0\"/>\n<Frame p=\"16 0\"/>\n<Frame p=\"24 0\"/>\n</AnimationData>\n";
        });
        // Time passes whenever the clock is read, which stands in for slow loads. Set after the
        // driver is built, so starting the game costs none of it.
        driver.headless().clock->advanceOnEveryRead(c.secondsPerRead);
        LoadingState* loading = driver.screen<LoadingState>();
        ASSERT_NE(loading, nullptr);
        // "back" is listed twice and counts twice.
        EXPECT_EQ(loading->total(), 4);
        std::vector<int> barFrames;
        // The limit of ten frames ends the loop if loading stalls; the comparison of barFrames
        // then fails.
        while (loading->pendingCount() > 0 && barFrames.size() < 10) {
            driver.step();
            // The loading screen must still be up on the frame of the last load, which also keeps
            // the pointer valid for the next line.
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
    EXPECT_NEAR(driver.screen<MenuState>()->shownTime(), 1.5f, 0.03f);
    driver.step();
    // 1.5 x 85 is 127.5, cut to 127. One frame changes the brightness by 1.7, so the tolerance of
    // 2 allows for a frame's difference.
    EXPECT_NEAR(driver.display().brightness(), 127, 2);
    // 156 frames since the menu came up are 3.12 s, just past the fade, where the brightness must
    // stay at its full 255.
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
    // The pointer left the window; this is not the left button, which has its own mouse kinds.
    left.kind = WindowEvent::Kind::MouseLeft;
    driver.headless().window->queue(left);
    driver.step();
    EXPECT_FALSE(driver.game().cursorShown());
    driver.mouse(MouseEventKind::Move, {5, 5});
    driver.step();
    EXPECT_TRUE(driver.game().cursorShown());
}

// Back in a window the pointer may be anywhere on the desktop: the game's own pointer waits for
// it to move over the window again instead of staying painted where it was.
TEST(Application, AfterFullScreenTheGamePointerWaitsForThePointerToComeBack) {
    GameDriver driver;
    reachMenu(driver);
    driver.mouse(MouseEventKind::Move, {100, 100});
    WindowEvent toggle;
    toggle.kind = WindowEvent::Kind::ToggleFullscreen;
    // The game starts in a window, so the first toggle enters full screen and the second leaves
    // it.
    driver.headless().window->queue(toggle);
    driver.step();
    EXPECT_TRUE(driver.game().cursorShown()) << "in full screen the pointer is over the game";
    driver.headless().window->queue(toggle);
    driver.step();
    EXPECT_FALSE(driver.game().cursorShown());
    driver.mouse(MouseEventKind::Move, {5, 5});
    driver.step();
    EXPECT_TRUE(driver.game().cursorShown());
}

TEST(Application, ClosingTheWindowEndsTheLoopWithTheOrderlyShutdown) {
    GameDriver driver;
    reachMenu(driver);
    driver.close();
    EXPECT_FALSE(driver.step());
    // The game must be gone before the log is read, because the counts of errors and warnings are
    // its last line.
    driver.shutdown();
    const std::string log = driver.file("gamelog.log");
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
}
