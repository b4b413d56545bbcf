#include "e2e/GameDriver.h"
#include "screens/LoadingState.h"
#include "screens/MenuState.h"
#include <gtest/gtest.h>

namespace {

// Steps until the loading screen has handed over to the menu.
void reachMenu(GameDriver& driver) {
    // The limit turns a loading screen that never finishes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
        ASSERT_TRUE(driver.step());
    }
    ASSERT_NE(driver.screen<MenuState>(), nullptr);
}

} // namespace

TEST(Startup, LoadsEveryPreloadedAnimationThenShowsTheMenuWithMusic) {
    GameDriver driver;
    ASSERT_NE(driver.screen<LoadingState>(), nullptr);
    const int total = driver.screen<LoadingState>()->total();
    EXPECT_GT(total, 0);
    EXPECT_EQ(driver.headless().window->caption(),
              "\"Gridbloom\" v1.01 - Press Alt+Enter to switch to fullscreen.");
    // The window shows the game's icon, clear outside its rounded corners.
    const std::vector<std::uint32_t>& icon = driver.headless().window->icon();
    ASSERT_EQ(driver.headless().window->iconSize(), (Point{64, 64}));
    // The top byte of a pixel is its alpha: 0 in the first corner, 0xFF at index 32 * 64 + 32 =
    // 2080, which is column 32 of row 32.
    EXPECT_EQ(icon.front() >> 24, 0u);
    EXPECT_EQ(icon[32 * 64 + 32] >> 24, 0xFFu);

    int frames = 0;
    while (driver.screen<LoadingState>()) {
        ASSERT_TRUE(driver.step());
        ++frames;
    }
    // The test's clock stands still inside a frame, so everything loads in the first one; the
    // menu comes on the following update.
    EXPECT_EQ(frames, 2);
    ASSERT_NE(driver.screen<MenuState>(), nullptr);
    EXPECT_EQ(driver.game().musicName(), "music_menu");
    EXPECT_TRUE(driver.game().musicPlaying());

    driver.steps(200);
    driver.saveFrame("e2e_menu");
    // The music reaches the speakers.
    const auto& mixed = driver.headless().audio->mixed();
    long long energy = 0;
    // Only the later half is summed, so sound has to be present well after the start. Absolute
    // values are needed because positive and negative samples would otherwise cancel out.
    for (std::size_t i = mixed.size() / 2; i < mixed.size(); ++i) {
        energy += std::abs(mixed[i]);
    }
    EXPECT_GT(energy, 0);

    // The closing totals are expected at the end of the log, so the game is shut down before the
    // file is read.
    driver.shutdown();
    const std::string log = driver.file("gamelog.log");
    EXPECT_NE(
        log.find("Info: File:\".\\src\\application\\Win32Application\" Line:29   \"Application started\"\n"),
        std::string::npos);
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
}

// The game runs silent; the log says why in one line, the terminal stays quiet.
TEST(Startup, WithoutSoundHardwareTheLogSaysSoAndTheGameRuns) {
    testing::internal::CaptureStderr();
    {
        GameDriver driver({.soundHardware = false});
        reachMenu(driver);
        EXPECT_EQ(driver.game().musicName(), "music_menu");
        driver.shutdown();
        const std::string log = driver.file("gamelog.log");
        EXPECT_NE(log.find("Info:No sound device, the game runs silent: the test has no sound hardware\n"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each says why in one line on standard error; a second copy leaves the running copy's log alone.
TEST(Startup, SecondCopyEndsWithStatusZeroAndNoWindowWithStatusOneEachSayingWhy) {
    {
        testing::internal::CaptureStderr();
        GameDriver second({.anotherCopyRuns = true});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gridbloom is already running.\n");
        EXPECT_EQ(second.application().game(), nullptr);
        EXPECT_EQ(second.application().run(), 0);
        EXPECT_FALSE(second.headless().window->isOpen());
        second.shutdown();
        EXPECT_EQ(second.file("gamelog.log"), "");
    }
    testing::internal::CaptureStderr();
    GameDriver noWindow({.windowOpens = false});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Gridbloom cannot start: no window can be opened: the test opens no window\n");
    EXPECT_EQ(noWindow.application().game(), nullptr);
    EXPECT_EQ(noWindow.application().run(), 1);
    noWindow.shutdown();
    EXPECT_NE(
        noWindow.file("gamelog.log").find("Error:Cant create the game window: the test opens no window\n"),
        std::string::npos);
}

TEST(Startup, MenuExitEndsTheLoopAndAnUnknownActionOpensTheDesktop) {
    {
        GameDriver driver;
        reachMenu(driver);
        driver.screen<MenuState>()->onAction("exit");
        EXPECT_TRUE(driver.application().quitRequested());
        // Once a quit has been requested, the next step reports that the loop is over.
        EXPECT_FALSE(driver.step());
    }
    GameDriver driver;
    reachMenu(driver);
    // The address has a query with an ampersand in it, to check that it reaches the desktop
    // unaltered.
    driver.screen<MenuState>()->onAction("https://example.org/gridbloom?a=1&b=2");
    EXPECT_TRUE(driver.application().quitRequested());
    ASSERT_EQ(driver.headless().desktop->openedDocuments.size(), 1u);
    EXPECT_EQ(driver.headless().desktop->openedDocuments[0], "https://example.org/gridbloom?a=1&b=2");
}
