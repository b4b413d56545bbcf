/*
 * Runs the whole game through a headless driver against a temporary install and checks which files
 * it leaves behind, where, and with which permissions. The fixture builds one shared data folder
 * per test and hands out a home for each player name, so two drivers with the same name share
 * saved files and two names do not. The tests bring a driver to the menu, cause saves by keys,
 * window events or a state set directly, and mostly let the driver go out of scope before reading
 * the disk. The later tests plant leftover temporary files or lock the home before the driver
 * starts.
 */
#include "io/PlayerFiles.h"
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/GameState.h"
#include "hiscores/HiScoreSync.h"
#include "hiscores/NewResult.h"
#include "platform/headless/FakeHttpClient.h"
#include "puzzle/LevelScore.h"
#include "screens/HiScoreState.h"
#include "screens/MenuState.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>
#ifndef _WIN32
#include "support/FolderLock.h"
#endif

namespace fs = std::filesystem;

namespace {

// One press takes the volume from the 60 a new player starts with to 70, the number the tests look
// for in Preferences.xml and after a second start.
constexpr int addKey = 107;
constexpr int escapeKey = 27;
constexpr int returnKey = 13;
constexpr int yesKey = 'Y';
constexpr Point easyEntry{343, 192};

// Binary mode keeps line ends as they are on disk, so two trees compare byte for byte. A file that
// cannot be opened gives an empty string, which makes the text searches below fail instead of
// throwing.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file under a folder, by its path inside it, with its bytes.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).string()] = contents(entry.path());
        }
    }
    return files;
}

// A game installed once, read-only for everyone but root, played by players with homes of
// their own.
class PlayerFiles : public testing::Test {
protected:
    // Two random numbers in the name keep test processes running side by side out of each other's
    // install.
    void SetUp() override {
        std::random_device seed;
        root_ = fs::temp_directory_path() /
                ("gridbloom-install-" + std::to_string(seed()) + std::to_string(seed()));
        install();
    }
    // The owner's write bit has to come back first: without it the entries of the data folder
    // cannot be unlinked and remove_all would throw.
    void TearDown() override {
        fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }

    // Copies the shipped data, as a new build or a reinstall would.
    void install() {
        // On a second call in the same test the old data folder is still write-protected, so it is
        // opened up before it is replaced. The homes lie beside it under root_ and are not
        // touched.
        if (fs::exists(data())) {
            fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(data());
        }
        fs::create_directories(data());
        fs::copy(GRIDBLOOM_GAME_DIR, data(), fs::copy_options::recursive);
        fs::remove(data() / "gridbloom");
        // This comes last because the copy and the removal above need a writable folder. The call
        // is not recursive: it takes the write bits from the top folder itself, and files inside
        // keep the mode they were copied with.
        fs::permissions(data(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    fs::path data() const { return root_ / "usr/share/games/gridbloom"; }
    // The home need not exist yet. Asking again for the same name gives the same folder, which is
    // how a test starts the game a second time for one player.
    GameDriver::Installed player(const std::string& name) const { return {data(), root_ / "home" / name}; }

    // Gives up after 1000 frames. The helper returns void because the ASSERT macros leave the
    // function they stand in with a plain return.
    static void reachMenu(GameDriver& driver) {
        for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
            ASSERT_TRUE(driver.step());
        }
        ASSERT_NE(driver.screen<MenuState>(), nullptr);
    }

    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more at the end, so the last of the 1000 frames counts too.
    template <typename Condition> static bool stepUntil(GameDriver& driver, Condition condition) {
        for (int frame = 0; frame < 1000 && !condition(); ++frame) {
            driver.step();
        }
        return condition();
    }

    static void playEasy(GameDriver& driver) {
        driver.click(easyEntry);
        ASSERT_TRUE(stepUntil(driver, [&] { return driver.screen<GameState>() != nullptr; }));
    }

    // A finished game's result, stored as the name entry would hand it over.
    static void setRecord(GameDriver& driver, const std::string& name, std::int32_t score) {
        // Skips the play and enters the hiscore screen directly. A new player's easy table starts
        // with a score of 0 at the top, so 700 takes first place.
        driver.game().setState(
            HiScoreState::afterGame(driver.game(), NewResult{name, "", "", score, Mode::Easy}));
    }

    fs::path root_;
};

} // namespace

TEST_F(PlayerFiles, AnInstalledGameWritesOnlyIntoThePlayersFolders) {
    // Taken before the driver exists, so that anything written during start-up shows as a
    // difference as well.
    const auto shipped = tree(data());
    {
        GameDriver driver(player("ann"));
        reachMenu(driver);
        driver.key(addKey);
        WindowEvent toggle;
        toggle.kind = WindowEvent::Kind::ToggleFullscreen;
        driver.headless().window->queue(toggle);
        driver.step();
        setRecord(driver, "Ann", 700);
        driver.step();
    }
    // Comparing the maps catches an added file, a missing one and a changed byte alike.
    EXPECT_EQ(tree(data()), shipped) << "the data folder is the game's, not the player's";
    EXPECT_FALSE(fs::exists("/gamelog.log"));
    const fs::path home = root_ / "home/ann";
    for (const char* file : {".config/gridbloom/Preferences.xml", ".config/gridbloom/DDRenderer2D.xml",
                             ".local/share/gridbloom/hiscore.xml", ".local/state/gridbloom/gamelog.log"}) {
        ASSERT_TRUE(fs::exists(home / file)) << file;
#ifndef _WIN32
        // Windows keeps no owner-only mode bits: its profile folders are private by their access lists.
        EXPECT_EQ(fs::status(home / file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << file;
#endif
    }
#ifndef _WIN32
    for (const char* folder : {".config/gridbloom", ".local/share/gridbloom", ".local/state/gridbloom"}) {
        EXPECT_EQ(fs::status(home / folder).permissions(), fs::perms::owner_all) << folder;
    }
#endif
    EXPECT_NE(contents(home / ".config/gridbloom/Preferences.xml").find("music.volume=\"70\""),
              std::string::npos);
    // The single toggle queued above leaves the game full screen, hence FALSE here.
    EXPECT_NE(contents(home / ".config/gridbloom/DDRenderer2D.xml").find("windowed=\"FALSE\""),
              std::string::npos);
    EXPECT_NE(contents(home / ".local/share/gridbloom/hiscore.xml").find("name=\"Ann\""), std::string::npos);
    // The closing counts are looked for only after the driver's scope has ended; zero errors and
    // warnings mean that no save was logged as failed.
    EXPECT_TRUE(
        contents(home / ".local/state/gridbloom/gamelog.log").ends_with("Info:Errors:0   Warnings:0   "));
}

// Every flow that saves, played once: the volume, full screen, a level left unsolved, a level
// solved with a new record and its name entry, an exchange that brings the global tables. Each
// file written is one of the player's files, in the folder of its kind and for its owner alone,
// and no save was refused.
TEST_F(PlayerFiles, EveryFileTheGameSavesIsOneOfThePlayersFilesInTheFolderOfItsKind) {
    const fs::path home = root_ / "home/ann";
    struct Written {
        std::string folder;
        fs::perms permissions;
    };
    // Keyed by the bare file name, so a later look replaces what an earlier one noted for that
    // name.
    std::map<std::string, Written> written;
    // Adds to the map and drops nothing: a file present at one look stays on record even if a
    // later step of the game deletes it, as may happen to a kept level once it is played again.
    const auto look = [&] {
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            if (entry.is_regular_file()) {
                written[entry.path().filename().string()] = {
                    fs::relative(entry.path().parent_path(), home).generic_string(),
                    entry.status().permissions()};
            }
        }
    };
    {
        GameDriver driver(player("ann"));
        reachMenu(driver);
        driver.key(addKey);
        WindowEvent toggle;
        toggle.kind = WindowEvent::Kind::ToggleFullscreen;
        driver.headless().window->queue(toggle);
        driver.step();

        playEasy(driver);
        // Escape raises the question and Y confirms it. Leaving the level unsolved is what makes
        // the game write the easy saved level expected at the end.
        driver.key(escapeKey);
        driver.step();
        driver.key(yesKey);
        ASSERT_TRUE(stepUntil(driver, [&] { return driver.screen<MenuState>() != nullptr; }));
        look();

        playEasy(driver);
        Engine& engine = driver.screen<GameState>()->engine();
        // A made-up score goes straight to the tally, so no board has to be solved. Its 900 beats
        // the blank table, and the tally therefore moves on to the name entry.
        LevelScore score;
        score.layoutBonus = 900;
        score.total = 900;
        engine.replaceTop(std::make_unique<EngineBlossom>(engine, score));
        ASSERT_TRUE(
            stepUntil(driver, [&] { return dynamic_cast<EngineBlossomHS*>(&engine.top()) != nullptr; }));
        driver.key(returnKey);
        ASSERT_TRUE(stepUntil(driver, [&] { return driver.screen<HiScoreState>() != nullptr; }));
        // The answer must be in place before the synchronize action starts the exchange. It
        // carries one easy record, enough for a global table to be saved.
        driver.headless().http->setAnswer(
            {HttpFailure::none, "<ServerAnswer client_guid=\"0123456789abcdef0123456789abcdef\">\r\n"
                                "<RegistrationInfo>\r\n</RegistrationInfo>\r\n<Top100>\r\n"
                                "<Record guid=\"1\" score=\"5000\" mode=\"0\" name=\"Top\"/>\r\n"
                                "</Top100>\r\n</ServerAnswer>\r\n"});
        driver.screen<HiScoreState>()->onAction("synchronize");
        // The exchange runs without frames being stepped, so the loop just sleeps, for at most
        // 2000 times 5 ms, ten seconds in all. One step follows before the status is read.
        for (int wait = 0; wait < 2000 && HiScoreSync::instance()->syncRunning(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        driver.step();
        EXPECT_EQ(HiScoreSync::instance()->status(), "SYNCHRONIZATION COMPLETE.");
        look();
    }
    // A last look after the driver is gone takes in whatever was written while it shut down.
    look();
    const std::string log = contents(home / ".local/state/gridbloom/gamelog.log");
    EXPECT_TRUE(log.ends_with("Info:Errors:0   Warnings:0   ")) << log;
    std::set<std::string> saved;
    for (const auto& [name, file] : written) {
        // The log is not looked up among the player's files, so its folder is checked here and it
        // stays out of the saved set.
        if (name == "gamelog.log") {
            EXPECT_EQ(file.folder, ".local/state/gridbloom");
            continue;
        }
        const PlayerFile* kind = playerfiles::find(name);
        ASSERT_NE(kind, nullptr) << file.folder << "/" << name << " is none of the player's files";
        EXPECT_EQ(file.folder,
                  kind->folder == PlayerFolder::settings ? ".config/gridbloom" : ".local/share/gridbloom")
            << name;
#ifndef _WIN32
        // Windows keeps no owner-only mode bits: its profile folders are private by their access lists.
        if (kind->access == FileWriter::Access::ownerOnly) {
            EXPECT_EQ(file.permissions, fs::perms::owner_read | fs::perms::owner_write) << name;
        }
#endif
        saved.insert(name);
    }
    // Equality works both ways: a flow that stopped saving fails the test, and so does a file
    // nobody listed. Only the easy level appears, as no other mode was played.
    EXPECT_EQ(saved, (std::set<std::string>{playerfiles::display.name, playerfiles::entryDefaults.name,
                                            playerfiles::preferences.name, playerfiles::localHiscores.name,
                                            playerfiles::globalHiscores.name, playerfiles::hiscoreBackup.name,
                                            playerfiles::savedLevels[0].name}));
}

// The data is rebuilt or reinstalled: each player keeps his record, his settings and his
// identity, and does not see the other's.
TEST_F(PlayerFiles, EachPlayerKeepsHisOwnFilesAcrossANewInstall) {
    {
        GameDriver ann(player("ann"));
        reachMenu(ann);
        ann.key(addKey);
        setRecord(ann, "Ann", 700);
        ann.step();
    }
    // The first driver is closed by now, so what the second one finds can only have come from the
    // home folder.
    install();
    {
        GameDriver ann(player("ann"));
        reachMenu(ann);
        EXPECT_EQ(ann.game().volume(), 70);
        const HiScoreSync& tables = ann.game().hiscores().loadTables();
        EXPECT_EQ(tables.status(), "");
        EXPECT_EQ(tables.localTable().entries(0).front()->name, "Ann");
    }
    {
        GameDriver bob(player("bob"));
        reachMenu(bob);
        EXPECT_EQ(bob.game().volume(), 60);
        const HiScoreSync& tables = bob.game().hiscores().loadTables();
        EXPECT_EQ(tables.localTable().entries(0).front()->score, 0);
        // An empty identity shows that Bob's start picked up nothing from Ann's home.
        EXPECT_EQ(tables.clientGuid(), "");
    }
}

// A kill or a power cut during a save leaves the temporary file it was writing. The next start
// removes those of the game's own files, and nothing else.
TEST_F(PlayerFiles, TheNextStartRemovesTheGamesLeftoverTemporaryFiles) {
    const fs::path home = root_ / "home/ann";
    const fs::path hiscores = home / ".local/share/gridbloom";
    const fs::path settings = home / ".config/gridbloom";
    fs::create_directories(hiscores);
    fs::create_directories(settings);
    // The pattern is the name of a saved file, a dot, sixteen hexadecimal digits and .tmp, in the
    // folder where that file belongs.
    const std::vector<fs::path> leftovers = {hiscores / "hiscore.xml.0123456789abcdef.tmp",
                                             hiscores / "savedlevel_easy.xml.00000000000000ff.tmp",
                                             settings / "Preferences.xml.fedcba9876543210.tmp"};
    // Each name misses the pattern in one way: no digits, a name the game does not save, a g among
    // the digits, more text after .tmp, and a hiscore file in the settings folder.
    const std::vector<fs::path> others = {
        hiscores / "hiscore.xml.tmp", hiscores / "notes.xml.0123456789abcdef.tmp",
        hiscores / "hiscore.xml.0123456789abcdeg.tmp", hiscores / "hiscore.xml.0123456789abcdef.tmp.kept",
        settings / "hiscore.xml.0123456789abcdef.tmp"};
    for (const fs::path& file : leftovers) {
        std::ofstream(file) << "<HiScore";
    }
    for (const fs::path& file : others) {
        std::ofstream(file) << "mine";
    }
    GameDriver driver(player("ann"));
    reachMenu(driver);
    for (const fs::path& file : leftovers) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const fs::path& file : others) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

#ifndef _WIN32
// A player whose home takes no new file (read-only, or full): the game runs, saves nothing, and
// says so once, on standard error as it starts; the failed saves show only their status lines.
TEST_F(PlayerFiles, AReadOnlyHomeIsSaidOnceAndTheFailedSavesShowTheirStatus) {
    const fs::path home = root_ / "home/ann";
    fs::create_directories(home);
    const FolderLock lock(home.string());
    // Where the lock cannot hold, as for a user whom mode bits do not stop, the saves would
    // succeed and the checks below would mean nothing.
    if (!lock.locked()) {
        GTEST_SKIP() << "this system lets the test make no folder read-only";
    }
    testing::internal::CaptureStderr();
    std::string said;
    {
        GameDriver driver(player("ann"));
        reachMenu(driver);
        // Ending one capture and starting the next at this point separates what is said during
        // start-up from what a failed save might add later.
        said = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        setRecord(driver, "Ann", 700);
        driver.step();
        EXPECT_EQ(HiScoreSync::instance()->status(), "CANT SAVE HISCORES.");
    }
    const std::string saidLater = testing::internal::GetCapturedStderr();
    // One newline means one line, however many kinds of file it names.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.starts_with("Gridbloom cannot save its settings, hiscores, kept levels and log: "))
        << said;
    EXPECT_NE(said.find(home.string()), std::string::npos) << said;
    EXPECT_EQ(saidLater, "");
    EXPECT_TRUE(fs::is_empty(home));
}
#endif
