#include "HiScoreFolder.h"
#include "support/FolderLock.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

// Saves of the player's tables cut short for real: by SIGKILL at random moments of a process
// that saves again and again, and by a full disk (a small tmpfs). The folder takes no new file,
// so each save rewrites the files in place, the one way a save can leave a broken file.
class HiScoreTearTest : public HiScoreFolder {
protected:
    static constexpr const char* tables = "player/hiscore.xml";
    static constexpr const char* copy = "player/hiscore_backup.xml";
    static constexpr const char* closing = "</HiScore>\r\n";

    void SetUp() override {
        HiScoreFolder::SetUp();
        fs::create_directories("player");
        FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, "player");
    }

    static int kills() {
        const char* count = std::getenv("GRIDBLOOM_KILLS");
        return count ? std::atoi(count) : 40;
    }

    // Whether the tables read with Ann's record on top and no complaint.
    bool annSurvives() {
        HiScoreSync loaded(http_, clock_, {});
        loaded.loadLocal(HiScoreSync::localFile);
        return loaded.status() != "CHEATER!!!" && loaded.localTable().entries(0).front()->name == "Ann";
    }

    // Saves the tables, one result more each time, until the process is killed.
    [[noreturn]] void saveForever() {
        HiScoreSync saving(http_, clock_, {});
        saving.loadLocal(HiScoreSync::localFile);
        for (std::int32_t score = 1;; ++score) {
            saving.insertLocal(0, record(score, 0, "Bo" + std::to_string(score)));
            saving.saveLocal(HiScoreSync::localFile);
        }
    }
};

TEST_F(HiScoreTearTest, AKillDuringTheRewriteInPlaceNeverCostsTheTables) {
    sync().insertLocal(0, record(1'000'000'000, 0, "Ann"));
    ASSERT_TRUE(sync().saveLocal(HiScoreSync::localFile));
    const std::string first = readFile(tables);
    FolderLock lock("player");
    if (!lock.locked()) {
        GTEST_SKIP() << "the folder cannot be kept from taking new files here";
    }
    std::mt19937 random(std::random_device{}());
    int torn = 0;
    int lost = 0;
    const int count = kills();
    for (int kill = 0; kill < count; ++kill) {
        // Each kill from the same start: the first tables, in both files.
        writeFile(tables, first);
        writeFile(copy, first);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever();
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution(0, 30'000)(random)));
        ::kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        const bool whole = readFile(tables).ends_with(closing);
        torn += whole ? 0 : 1;
        const bool survives = annSurvives();
        lost += survives ? 0 : 1;
        EXPECT_TRUE(survives) << "kill " << kill << (whole ? "" : ", the file cut short");
    }
    std::cout << "kills: " << count << ", hiscore.xml left cut short: " << torn << ", tables lost: " << lost
              << "\n";
}

namespace {

// Runs the case in a child process with its own mount of a small tmpfs at the folder: its exit
// status (77 when no tmpfs could be mounted) and what it printed.
template <typename Case> std::pair<int, std::string> onSmallTmpfs(const std::string& folder, Case test) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {-1, "no pipe"};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                             mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
        const int result = mounted ? test() : 77;
        std::fflush(stdout);
        _exit(result);
    }
    close(pipeEnds[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed};
}

// Fills the file system the file is on, to the last byte.
void fill(const std::string& file) {
    std::FILE* filler = std::fopen(file.c_str(), "wb");
    const std::string block(512, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    if (filler) {
        std::fclose(filler);
    }
}

} // namespace

// The disk fills up: a save that needs one more block than the file had fails. Replacing the
// file leaves it as it was; rewriting it in place cuts it short, and its tables come back from
// the copy. Once there is room again a save goes through and the complaint goes.
TEST_F(HiScoreTearTest, AFullDiskNeverCostsTheTables) {
    const auto [status, printed] = onSmallTmpfs(fs::absolute("player").string(), [&] {
        int failures = 0;
        const auto check = [&](bool condition, const char* what) {
            if (!condition) {
                std::printf("failed: %s\n", what);
                ++failures;
            }
        };
        sync().insertLocal(0, record(1'000'000'000, 0, "Ann"));
        check(sync().saveLocal(HiScoreSync::localFile), "the first save");
        const std::string before = readFile(tables);
        fill("player/filler");
        // Long names make the file need one more block.
        for (std::int32_t score = 1; score <= 9; ++score) {
            sync().insertLocal(0, record(score, 0, std::string(400, 'b')));
        }
        check(!sync().saveLocal(HiScoreSync::localFile), "a replacing save on a full disk fails");
        check(sync().status() == "CANT SAVE HISCORES.", "and says so");
        check(readFile(tables) == before, "and leaves the file");
        {
            FolderLock lock("player");
            check(lock.locked(), "the folder takes no new file");
            check(!sync().saveLocal(HiScoreSync::localFile), "a save in place on a full disk fails");
            check(!readFile(tables).ends_with(closing), "and cuts the file short");
            check(annSurvives(), "the tables come back from the copy");
            check(readFile(tables) == before, "and the file is whole again");
        }
        fs::remove("player/filler");
        check(sync().saveLocal(HiScoreSync::localFile), "with room again the save goes through");
        check(sync().status().empty(), "and the complaint goes");
        return failures == 0 ? 0 : 1;
    });
    if (status == 77) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    EXPECT_EQ(status, 0) << printed;
}
