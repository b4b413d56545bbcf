#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/EngineFixture.h"
#include "puzzle/LevelScore.h"
#include "screens/HiScoreState.h"
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What the system saw happen to the files of one folder: a read is a file opened for reading and
// closed again, a save a file put in place under its name (the saves replace their files).
class FolderWatch {
public:
    struct Counts {
        int reads = 0;
        int saves = 0;
    };

    explicit FolderWatch(const std::string& folder) : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(descriptor_, folder.c_str(), IN_CLOSE_NOWRITE | IN_MOVED_TO);
    }
    ~FolderWatch() { close(descriptor_); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool watching() const { return descriptor_ >= 0; }

    // What happened to each file of the folder since the last call.
    std::map<std::string, Counts> take() {
        std::map<std::string, Counts> counts;
        alignas(inotify_event) std::array<char, 64 * 1024> events{};
        for (ssize_t got; (got = read(descriptor_, events.data(), events.size())) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                if (event->len > 0) {
                    Counts& file = counts[event->name];
                    file.reads += (event->mask & IN_CLOSE_NOWRITE) != 0 ? 1 : 0;
                    file.saves += (event->mask & IN_MOVED_TO) != 0 ? 1 : 0;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts;
    }

private:
    int descriptor_;
};

// The hiscore files a flow reads and saves, counted by the system as they happen.
class HiScoreFileOpensTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        writeFile("config/EngineBlossomHS.xml", "<EngineBlossomHS name.rect=\"100 200 100 20\"/>\n");
        writeFile("config/EngineBlossomHSDefault.xml", "<EngineBlossomHSDefault default_name=\"Kim\"/>\n");
        // A first save makes the copy of the tables, as a player's folder has after the first game;
        // the flows then run in a game of their own.
        game().hiscores().loadTables().saveLocal(HiScoreSync::localFile);
        endGame();
    }

    // The counts of the hiscore files, in the order local, global, copy.
    std::array<FolderWatch::Counts, 3> hiscoreFiles(FolderWatch& watch) {
        std::map<std::string, FolderWatch::Counts> counts = watch.take();
        return {counts[HiScoreSync::localFile], counts[HiScoreSync::globalFile],
                counts[HiScoreSync::backupFile]};
    }
};

TEST_F(HiScoreFileOpensTest, TheEndOfALevelToTheHiscoreScreenReadsEachFileOnceAndSavesTheNewRecordOnce) {
    Engine& engine = startGame(Mode::Easy);
    FolderWatch watch("config");
    ASSERT_TRUE(watch.watching());
    LevelScore score;
    score.layoutBonus = 900;
    score.total = 900;
    engine.replaceTop(std::make_unique<EngineBlossom>(engine, score));
    for (int frame = 0; frame < 10 && top<EngineBlossomHS>() == nullptr; ++frame) {
        update();
    }
    ASSERT_NE(top<EngineBlossomHS>(), nullptr);
    key("Return");
    ASSERT_NE(state<HiScoreState>(), nullptr);
    ASSERT_EQ(state<HiScoreState>()->newPosition(), std::optional<std::size_t>(0));

    const auto [local, global, copy] = hiscoreFiles(watch);
    EXPECT_EQ(local.reads, 1);
    EXPECT_EQ(local.saves, 1);
    EXPECT_EQ(global.reads, 1);
    EXPECT_EQ(global.saves, 0);
    EXPECT_EQ(copy.reads, 1);
    EXPECT_EQ(copy.saves, 1);
    EXPECT_NE(readFile("config/hiscore.xml").find("name=\"Kim\" email=\"\" country=\"\" "),
              std::string::npos);
    EXPECT_EQ(readFile("config/hiscore_backup.xml"), readFile("config/hiscore.xml"));
}

// A visit with nothing new changes no table: the files are read and left as they are.
TEST_F(HiScoreFileOpensTest, AVisitFromTheMenuReadsEachFileOnceAndSavesNothing) {
    game();
    FolderWatch watch("config");
    ASSERT_TRUE(watch.watching());
    game().setState(HiScoreState::fromMenu(game()));
    update();
    const auto [local, global, copy] = hiscoreFiles(watch);
    EXPECT_EQ(local.reads, 1);
    EXPECT_EQ(local.saves, 0);
    EXPECT_EQ(global.reads, 1);
    EXPECT_EQ(global.saves, 0);
    EXPECT_EQ(copy.reads, 1);
    EXPECT_EQ(copy.saves, 0);
    EXPECT_EQ(HiScoreSync::instance()->status(), "");
}

} // namespace
