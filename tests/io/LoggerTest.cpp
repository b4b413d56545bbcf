/*
 * Checks what Logger puts in gamelog.log and the error count it keeps beside it. Messages are
 * streamed through Logger::info() or Logger::error() and the file is read back with log(): before
 * endServices() to see what is already on disk, or after it to see the closing tally as well. The
 * logger lives as long as the services do, so ending or restarting them decides when a tally is
 * written and when a new log begins.
 */
#include "io/Logger.h"
#include "IoFolderTest.h"
#include <climits>
#include <filesystem>
#include <thread>

using LoggerTest = IoFolderTest;

TEST_F(LoggerTest, RunWithoutMessagesLeavesOnlyTheTally) {
    // Starting the services creates no file; here it is the tally written by endServices() that
    // does.
    EXPECT_FALSE(std::filesystem::exists("gamelog.log"));
    endServices();
    EXPECT_EQ(log(), "Info:Errors:0   Warnings:0   ");
}

TEST_F(LoggerTest, PrefixesPiecesAndTallyFollowOneAnother) {
    Logger::error() << "Cant install hook procedure on keyboard";
    Logger::error() << "Cant install hook procedure on mouse";
    Logger& logger = Logger::info() << "level " << 12 << " of " << -3 << " " << INT32_MIN << "\n";
    EXPECT_EQ(logger.errorCount(), 2);
    endServices();
    // Nothing is put between messages, so the second "Error:" directly follows the first text. A
    // line ends only where the caller streams a newline.
    EXPECT_EQ(log(), "Error:Cant install hook procedure on keyboardError:Cant install hook procedure on mouse"
                     "Info:level 12 of -3 -2147483648\nInfo:Errors:2   Warnings:0   ");
}

TEST_F(LoggerTest, LocatedMessagesHaveTheirFixedForm) {
    Logger::located(Logger::info(), ".\\src\\application\\WindowShell", 29, "Application started");
    Logger::located(Logger::error(), ".\\src\\2d\\DDRenderer2D", 406, "CreateSurface failed");
    EXPECT_EQ(log(), "Info: File:\".\\src\\application\\WindowShell\" Line:29   \"Application started\"\n"
                     "Error: File:\".\\src\\2d\\DDRenderer2D\" Line:406   \"CreateSurface failed\"\n");
}

TEST_F(LoggerTest, FirstMessageReplacesTheOldLogAndEachPieceIsOnDiskAtOnce) {
    // The old text is longer than the new one, so overwriting without truncating would leave its
    // tail behind.
    writeFile("gamelog.log", "the previous run's log, longer than the new one");
    Logger::error() << "Cant open file "
                    << "x"
                    << "\r\n";
    EXPECT_EQ(log(), "Error:Cant open file x\r\n");
    Logger::info() << "more";
    EXPECT_EQ(log(), "Error:Cant open file x\r\nInfo:more");
}

TEST_F(LoggerTest, TheNextRunsFirstMessageStartsANewLog) {
    Logger::error() << "first run";
    restartServices();
    // Planted after the restart, so the new logger itself has to replace it. The count starts
    // again too: the error of the first run is not carried over.
    writeFile("gamelog.log", "the first run's log");
    Logger& logger = Logger::info() << "second run";
    EXPECT_EQ(log(), "Info:second run");
    EXPECT_EQ(logger.errorCount(), 0);
}

TEST_F(LoggerTest, TextEndsAtItsFirstZeroByteAndNullIsNothing) {
    const char* none = nullptr;
    // The explicit length 5 carries the zero byte and "cd" into the logger; a view made from the
    // bare literal would already end at "ab".
    Logger::info() << std::string_view("ab\0cd", 5) << none << "!";
    EXPECT_EQ(log(), "Info:ab!");
}

TEST_F(LoggerTest, WithoutAFileLoggingIsSilentButErrorsAreCounted) {
    // A directory of the log's name makes opening the file fail, whatever rights the user has.
    std::filesystem::create_directory("gamelog.log");
    Logger::error() << "lost";
    Logger& logger = Logger::error() << "lost too" << 5;
    EXPECT_EQ(logger.errorCount(), 2);
    endServices();
    EXPECT_TRUE(std::filesystem::is_directory("gamelog.log"));
}

TEST_F(LoggerTest, TwoThreadsLoggingAtOnceLoseNoCountAndNoPiece) {
    constexpr int messages = 2000;
    auto logMany = [](const char* name) {
        for (int i = 0; i < messages; ++i) {
            // Pieces of the two threads may interleave, so the checks below count whole pieces and
            // assume no order between them.
            Logger::error() << name << i << "\n";
        }
    };
    std::thread first(logMany, "<first>");
    std::thread second(logMany, "<second>");
    first.join();
    second.join();

    Logger& logger = Logger::info();
    EXPECT_EQ(logger.errorCount(), 2 * messages);
    endServices();
    const std::string text = log();
    // The tally spells "Errors:", which does not contain "Error:", so only the message prefixes
    // are counted: 2 * 2000 = 4000.
    EXPECT_EQ(occurrences(text, "Error:"), 2 * messages);
    EXPECT_EQ(occurrences(text, "<first>"), messages);
    EXPECT_EQ(occurrences(text, "<second>"), messages);
    EXPECT_EQ(occurrences(text, "\n"), 2 * messages);
    EXPECT_TRUE(text.ends_with("Info:Errors:4000   Warnings:0   "));
}

#ifndef _WIN32
// The log names the player's folders and files: only its owner may read it, a new log as well as
// an earlier run's that others could read.
TEST_F(LoggerTest, TheLogIsReadableByItsOwnerAlone) {
    namespace fs = std::filesystem;
    for (const bool earlierLog : {false, true}) {
        SCOPED_TRACE(earlierLog ? "an earlier log of mode 644" : "no earlier log");
        // Each round needs a logger that has not opened its file yet, because the first message is
        // what opens it.
        restartServices();
        if (earlierLog) {
            writeFile("gamelog.log", "the previous run's log");
            fs::permissions("gamelog.log", fs::perms(0644));
        }
        Logger::info() << "started";
        // Compared for equality, so a leftover read bit for group or others from mode 0644 fails
        // the test.
        EXPECT_EQ(fs::status("gamelog.log").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        endServices();
        EXPECT_TRUE(log().starts_with("Info:started"));
    }
}
#endif
