/*
 * Exercises the Windows services against the real system: the named lock, the replacing, creating
 * and flushing of files, the application data folders and the counter clock. The file tests set up
 * small files, make one call and then look at what is left on disk, after failures as well as
 * successes. They use relative names and folder_ for the same place, so the current directory must
 * be the test's own folder. The folder tests change APPDATA and LOCALAPPDATA for the whole process
 * and unset them again.
 */
#include "platform/FileSync.h"
#include "platform/win32/AppDataFolders.h"
#include "platform/win32/CounterClock.h"
#include "platform/win32/MutexInstanceLock.h"
#include "platform/win32/WideText.h"
#include "support/Environment.h"
#include "support/FolderTest.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <windows.h>

namespace {

using Win32ServicesTest = FolderTest;

// A handle that lets others read and write the file but not delete or rename it, as a reader
// or a virus scanner may hold one.
class HeldOpen {
public:
    // Leaving out FILE_SHARE_DELETE is what makes the system refuse a delete or rename while the
    // handle is open. The file must exist already; a failed open shows only in isOpen().
    explicit HeldOpen(const std::filesystem::path& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { CloseHandle(handle_); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Whether the path names the very file held open (not another one renamed into its place).
    bool isFileAt(const std::filesystem::path& path) const {
        // Access 0 asks for no more than the file's attributes, and sharing everything lets this
        // open succeed beside the handle already held.
        HANDLE other = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        BY_HANDLE_FILE_INFORMATION held{}, named{};
        // A file index is unique only within its volume, so the serial number is compared too.
        // Both handles stay open meanwhile, so neither index can pass to another file.
        const bool same = other != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle_, &held) &&
                          GetFileInformationByHandle(other, &named) &&
                          held.nFileIndexHigh == named.nFileIndexHigh &&
                          held.nFileIndexLow == named.nFileIndexLow &&
                          held.dwVolumeSerialNumber == named.dwVolumeSerialNumber;
        CloseHandle(other);
        return same;
    }

private:
    HANDLE handle_;
};

} // namespace

TEST_F(Win32ServicesTest, TheNamedMutexAdmitsOneHolderUntilItIsReleased) {
    // Mutex names are shared between processes; the process id keeps two runs at the same time
    // from blocking each other.
    const std::string name = "Gridbloom test lock " + std::to_string(GetCurrentProcessId());
    // Held by pointer so that the test can destroy it midway, which is how the lock is released
    // below.
    auto first = std::make_unique<MutexInstanceLock>();
    ASSERT_TRUE(first->acquire(name));
    EXPECT_TRUE(first->acquire(name)) << "the holder asking again keeps it";
    MutexInstanceLock second;
    // Windows lets the thread that owns a mutex take it again, and both objects live on one
    // thread, so this refusal has to hold per object and not per thread.
    EXPECT_FALSE(second.acquire(name));
    MutexInstanceLock other;
    EXPECT_TRUE(other.acquire(name + " other")) << "another name is another lock";
    first.reset();
    // The same object that was refused before: a failed attempt must not spoil a later one.
    EXPECT_TRUE(second.acquire(name));
}

TEST_F(Win32ServicesTest, AReplaceTakesThePlaceOfTheOldFileAndLeavesNoSource) {
    writeFile("new.tmp", "new contents");
    // The old text is the longer one, so a write over it that did not cut the file would leave a
    // visible tail.
    writeFile("target.xml", "old contents, longer than the new");
    ASSERT_TRUE(filesync::replace("new.tmp", "target.xml"));
    EXPECT_EQ(readFile("target.xml"), "new contents");
    EXPECT_FALSE(std::filesystem::exists("new.tmp"));

    // The target need not exist: a first save goes the same way as later ones.
    writeFile("fresh.tmp", "first save");
    ASSERT_TRUE(filesync::replace("fresh.tmp", "created.xml"));
    EXPECT_EQ(readFile("created.xml"), "first save");
}

TEST_F(Win32ServicesTest, AFileHeldOpenByAReaderIsRewrittenInPlace) {
    writeFile("target.xml", "old contents, longer than the new");
    writeFile("new.tmp", "new contents");
    // Opened after the files are written, since it needs an existing one, and held until the test
    // ends, so the replace runs while a rename over the target is refused.
    const HeldOpen reader(folder_ / "target.xml");
    ASSERT_TRUE(reader.isOpen());
    ASSERT_TRUE(filesync::replace("new.tmp", "target.xml"));
    EXPECT_EQ(readFile("target.xml"), "new contents");
    EXPECT_TRUE(reader.isFileAt(folder_ / "target.xml")) << "rewritten in place, not replaced";
    EXPECT_FALSE(std::filesystem::exists("new.tmp"));
}

TEST_F(Win32ServicesTest, AFailedReplaceKeepsBothFiles) {
    writeFile("new.tmp", "new contents");
    std::filesystem::create_directories("folder");
    EXPECT_FALSE(filesync::replace("new.tmp", "folder")) << "a folder is never overwritten";
    EXPECT_EQ(readFile("new.tmp"), "new contents");
    EXPECT_TRUE(std::filesystem::is_directory("folder"));
    // A missing source must fail without leaving an empty target behind.
    EXPECT_FALSE(filesync::replace("missing.tmp", "target.xml"));
    EXPECT_FALSE(std::filesystem::exists("target.xml"));
}

TEST_F(Win32ServicesTest, ANewFileIsNeverOneThatExists) {
    std::FILE* file = filesync::createNew("fresh.tmp");
    ASSERT_NE(file, nullptr);
    std::fputs("line\n", file);
    std::fclose(file);
    EXPECT_EQ(readFile("fresh.tmp"), "line\n") << "binary: no carriage return added";

    writeFile("taken.tmp", "someone else's");
    // Cleared first, so that EEXIST can only come from the call below.
    errno = 0;
    EXPECT_EQ(filesync::createNew("taken.tmp"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile("taken.tmp"), "someone else's");
    std::filesystem::create_directories("folder.tmp");
    EXPECT_EQ(filesync::createNew("folder.tmp"), nullptr);
}

TEST_F(Win32ServicesTest, AWrittenFileIsForcedToDisk) {
    std::FILE* file = std::fopen("written.bin", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("saved", file);
    // Called while the stream is still open. Its result is the only evidence of the flush, as
    // reading the file back would succeed from the system's cache too.
    EXPECT_TRUE(filesync::toDisk(file));
    std::fclose(file);
    EXPECT_EQ(readFile("written.bin"), "saved");
}

TEST_F(Win32ServicesTest, ThePlayersFilesLiveUnderTheApplicationDataFolders) {
    const std::string roaming = (folder_ / "Roaming").string();
    const std::string local = (folder_ / "Local").string();
    environment::set("APPDATA", roaming);
    environment::set("LOCALAPPDATA", local);
    const GameFolders folders = appDataFolders();
    // Settings and hiscores belong to the roaming folder, the log to the local one.
    EXPECT_EQ(folders.settings, roaming + "\\Gridbloom");
    EXPECT_EQ(folders.hiscores, roaming + "\\Gridbloom");
    EXPECT_EQ(folders.log, local + "\\Gridbloom");
    ASSERT_EQ(folders.dataCandidates.size(), 1u);
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The only place for the game's data is the folder of the running program, here the test's
    // own. Comparing paths and not texts keeps the kind of slash from mattering.
    EXPECT_EQ(std::filesystem::path(folders.dataCandidates[0]), std::filesystem::path(program).parent_path());

    // A relative value is no folder of the system's: the known folder stands in for it.
    environment::set("APPDATA", "relative");
    const GameFolders known = appDataFolders();
    EXPECT_TRUE(std::filesystem::path(known.settings).is_absolute()) << known.settings;
    EXPECT_EQ(std::filesystem::path(known.settings).filename(), "Gridbloom");
    environment::unset("APPDATA");
    environment::unset("LOCALAPPDATA");
}

// A player named Jürgen has "ü" in every folder of his, and may install the game under such a
// folder: the game's files go through UTF-8 text there and back.
TEST_F(Win32ServicesTest, FoldersWithLettersBeyondAsciiHoldThePlayersFilesTheLogAndTheData) {
    // The escape keeps the letter independent of the encoding in which the compiler reads this
    // source.
    const std::filesystem::path user = folder_ / L"J\u00fcrgen";
    const std::filesystem::path roaming = user / L"AppData" / L"Roaming";
    const std::filesystem::path local = user / L"AppData" / L"Local";
    // Set through the wide call, because a narrow one would pass the name through the process's
    // code page.
    _wputenv_s(L"APPDATA", roaming.c_str());
    _wputenv_s(L"LOCALAPPDATA", local.c_str());
    const GameFolders folders = appDataFolders();
    // The folders are already worked out as text, so the variables can go before any check may end
    // the test.
    environment::unset("APPDATA");
    environment::unset("LOCALAPPDATA");
    EXPECT_EQ(folders.settings, widetext::narrow((roaming / L"Gridbloom").native()));
    EXPECT_EQ(folders.log, widetext::narrow((local / L"Gridbloom").native()));

    {
        // The logger lives only in this block and is ended before its file is looked for.
        const ServiceSlot<Logger> log(std::make_unique<Logger>(folders.log));
        Logger::info() << "started\r\n";
        log.get()->end();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(local / L"Gridbloom" / L"gamelog.log"));

    FileSystem& files = FileSystem::instance();
    // The settings folder has to be named before the open, as the bare file name says nothing of
    // where to write.
    files.setPlayerFolder(PlayerFolder::settings, folders.settings);
    auto saved = files.open("Preferences.xml", "write");
    ASSERT_NE(saved, nullptr);
    saved->write("<Preferences/>");
    saved->close();
    EXPECT_TRUE(std::filesystem::is_regular_file(roaming / L"Gridbloom" / L"Preferences.xml"));
    EXPECT_TRUE(files.contains("Preferences.xml"));
    auto read = files.open("Preferences.xml", "read");
    ASSERT_NE(read, nullptr);
    char text[32] = {};
    // "<Preferences/>" is 14 bytes, so the buffer of 32 gets the whole file and the count shows
    // nothing was added.
    EXPECT_EQ(read->read(text, sizeof text), 14);
    read.reset();

    const std::filesystem::path game = folder_ / L"Spiele f\u00fcr J\u00fcrgen" / L"Gridbloom";
    std::filesystem::create_directories(game / L"config");
    std::ofstream(game / L"config" / L"cache.xml") << "<Cache/>";
    files.addSearchDirectory(widetext::narrow(game.generic_wstring()) + "/config/");
    EXPECT_TRUE(files.contains("cache.xml"));
    EXPECT_NE(files.open("cache.xml", "read"), nullptr);
    // The UTF-8 bytes of "ü" are 0xc3 0xbc; taken one by one as letters they would make this
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder_ / L"J\u00c3\u00bcrgen")) << "no folder of a misread name";
}

TEST_F(Win32ServicesTest, TheCounterRunsAtItsFrequency) {
    CounterClock clock;
    const std::int64_t frequency = clock.frequency();
    ASSERT_GT(frequency, 0);
    const std::int64_t before = clock.counter();
    const auto started = std::chrono::steady_clock::now();
    clock.sleepMilliseconds(50);
    // Ticks over frequency are seconds: 500,000 ticks at 10,000,000 a second are 0.05.
    const double counted = static_cast<double>(clock.counter() - before) / static_cast<double>(frequency);
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The lower bound leaves 5 ms for a sleep that ends early. A busy machine may sleep far
    // longer, so the upper side is checked only against the steady clock.
    EXPECT_GE(counted, 0.045);
    EXPECT_NEAR(counted, measured, 0.02);
    // A bound of over fifty years in seconds, which a count from the system's start would not
    // reach.
    EXPECT_GT(clock.secondsNow(), 1'700'000'000);
}
