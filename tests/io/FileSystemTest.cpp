/*
 * Drives the file search from the caller's side: tests lay out small files under the current
 * folder, ask for them by bare name and mode, and judge the result by the stream, the files left
 * behind and the log. Most go through the shared FileSystem::instance(), to which SetUp gives the
 * search folders before the test body runs; openPath skips the search and takes a path as it
 * stands. A save shows under its final name only once its stream is closed or destroyed, so tests
 * end the writer before they read the file back. Silence is checked either by an empty log or,
 * more strictly, by gamelog.log not existing.
 */
#include "io/FileSystem.h"
#include "IoFolderTest.h"
#include "io/FileReader.h"
#include "io/PlayerFiles.h"
#include <filesystem>
#include <set>
#include <string>

namespace {

// Reads from the stream's current position to its end. The end is asked for before each get, so an
// empty stream gives an empty text and no stray character is added.
std::string readAll(Stream& stream) {
    std::string text;
    char c = 0;
    while (!stream.atEnd()) {
        stream.get(c);
        text.push_back(c);
    }
    return text;
}

// The log line as it stands in the file, with its CR LF. Tests compare it with the whole log, so a
// change of the message's wording or line end has to be made here too.
std::string cantOpen(const std::string& path) {
    return "Error:Cant open file " + path + "\r\n";
}

} // namespace

// The four data folders of an installed game, registered in the game's order.
class FileSystemTest : public IoFolderTest {
protected:
    void SetUp() override {
        IoFolderTest::SetUp();
        // The order matters: a search takes the first folder that has the file, and "create" uses
        // the first one. The spelling matters as well, since the expected log lines show folder
        // and name joined, as in "./config/missing.wav".
        for (const char* folder : {"./config/", "./data/", "./sound/", "./images/"}) {
            std::filesystem::create_directory(folder);
            FileSystem::instance().addSearchDirectory(folder);
        }
    }

    // Gives null when nothing could be opened, so tests assert the pointer before they use the
    // stream.
    static std::unique_ptr<Stream> open(std::string_view name, std::string_view mode) {
        return FileSystem::instance().open(name, mode);
    }
};

TEST_F(FileSystemTest, FileInTheFirstFolderOpensAtOnceWithoutLogging) {
    writeFile("config/Engine.xml", "<Engine/>");
    auto stream = open("Engine.xml", "read");
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->isOpen());
    EXPECT_EQ(readAll(*stream), "<Engine/>");
    // The log file must not even have been made, which also rules out an entry written and then
    // emptied.
    EXPECT_FALSE(std::filesystem::exists("gamelog.log"));
}

// Every file lives in one folder, so finding it in a later one is no error.
TEST_F(FileSystemTest, EarlierFolderWinsAndFindingAFileInALaterFolderLogsNothing) {
    writeFile("data/both.anm", "from data");
    writeFile("images/both.anm", "from images");
    writeFile("images/only.bmp", "from images");

    // The name exists in the second and the fourth folder, and the different texts show which one
    // was taken.
    auto both = open("both.anm", "read");
    ASSERT_TRUE(both);
    EXPECT_EQ(readAll(*both), "from data");

    auto only = open("only.bmp", "read");
    ASSERT_TRUE(only);
    EXPECT_EQ(readAll(*only), "from images");
    EXPECT_EQ(log(), "");
}

TEST_F(FileSystemTest, FileFoundNowhereLogsEveryFolderAndTheTallyCountsThem) {
    EXPECT_FALSE(open("missing.wav", "read"));
    // The services end before the log is read, because the tally is expected as its last line. One
    // failed open counts once per folder: four folders give Errors:4.
    endServices();
    EXPECT_EQ(log(), cantOpen("./config/missing.wav") + cantOpen("./data/missing.wav") +
                         cantOpen("./sound/missing.wav") + cantOpen("./images/missing.wav") +
                         "Info:Errors:4   Warnings:0   ");
}

TEST_F(FileSystemTest, WriteNeverCreatesAFileThatExistsNowhere) {
    EXPECT_FALSE(open("hiscore.xml", "write"));
    // No player folder is set here, so the save searches the four game folders and logs a line for
    // each. The folders must then be empty, which rules out a leftover temporary file as well as
    // the target.
    EXPECT_EQ(occurrences(log(), "Error:Cant open file ./"), 4);
    for (const char* folder : {"config", "data", "sound", "images"}) {
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << folder;
    }
}

TEST_F(FileSystemTest, WriteRewritesTheFileWhereItWasFound) {
    // The old text has 28 characters and the new one 3, so a file written over without being cut
    // short would show its old tail.
    writeFile("sound/DDRenderer2D.xml", "old settings that are longer");
    {
        // The inner block destroys the stream, which completes the save before the file is read.
        auto stream = open("DDRenderer2D.xml", "write");
        ASSERT_TRUE(stream);
        stream->write("new");
    }
    EXPECT_EQ(readFile("sound/DDRenderer2D.xml"), "new");
    EXPECT_FALSE(std::filesystem::exists("config/DDRenderer2D.xml"));
    EXPECT_FALSE(std::filesystem::exists("data/DDRenderer2D.xml"));
}

TEST_F(FileSystemTest, CreateMakesTheFileInTheFirstFolder) {
    {
        auto stream = open("Preferences.xml", "create");
        ASSERT_TRUE(stream);
        stream->write("made");
    }
    EXPECT_EQ(readFile("config/Preferences.xml"), "made");
    EXPECT_FALSE(std::filesystem::exists("gamelog.log"));
}

// Only the player's files are saved: a save of any other name, one forgotten in their list, is
// refused and said in the log, and the file stays as it was.
TEST_F(FileSystemTest, ASaveOfAFileThatIsNoneOfThePlayersFilesIsRefusedAndLogged) {
    writeFile("config/notes.xml", "kept");
    // Two modes with one attempt per name make the two refusals expected for each name below.
    // There is no "Cant open file" line, so the refusal comes before any folder is tried. Reading
    // the same name stays allowed.
    for (const char* mode : {"write", "create"}) {
        EXPECT_FALSE(open("notes.xml", mode)) << mode;
        EXPECT_FALSE(open("unknown.xml", mode)) << mode;
    }
    EXPECT_EQ(readFile("config/notes.xml"), "kept");
    EXPECT_FALSE(std::filesystem::exists("config/unknown.xml"));
    EXPECT_EQ(occurrences(log(), "Error:Cant save notes.xml: it is none of the player's files\r\n"), 2);
    EXPECT_EQ(occurrences(log(), "Error:Cant save unknown.xml: it is none of the player's files\r\n"), 2);
    EXPECT_EQ(occurrences(log(), "Cant open file"), 0);
    auto reader = open("notes.xml", "read");
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAll(*reader), "kept");
}

// Every file the game saves is declared once, and the file search keeps it in the folder of its
// kind, with the access its kind declares.
TEST_F(FileSystemTest, EachOfThePlayersFilesIsSavedInTheFolderOfItsKind) {
    std::set<std::string> names;
    // The loop has to go by reference: find must return the address of the list's own entry, and a
    // copy would have another address. The insert reports false for a name already in the set.
    for (const PlayerFile& file : playerfiles::all) {
        EXPECT_TRUE(names.insert(file.name).second) << file.name << " is declared twice";
        EXPECT_EQ(playerfiles::find(file.name), &file);
    }
    EXPECT_EQ(playerfiles::find("gamelog.log"), nullptr);
    // Neither folder exists yet, so the first save into each has to make it, parents included.
    FileSystem::instance().setPlayerFolder(PlayerFolder::settings, "home/settings");
    FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, "home/hiscores");
    for (const PlayerFile& file : playerfiles::all) {
        auto saving = open(file.name, "write");
        ASSERT_TRUE(saving) << file.name;
        // Each file holds its own name, so a save that landed under another name would be noticed.
        saving->write(file.name);
        saving->close();
        const std::string folder =
            file.folder == PlayerFolder::settings ? "home/settings/" : "home/hiscores/";
        EXPECT_EQ(readFile(folder + file.name), file.name);
        EXPECT_TRUE(FileSystem::instance().keepsInPlayerFolder(file.name));
#ifndef _WIN32
        // Windows keeps no owner-only mode bits: its profile folders are private by their access lists.
        if (file.access == FileWriter::Access::ownerOnly) {
            // The comparison is for equality, mode 0600: one further bit for the group or others
            // fails the test.
            EXPECT_EQ(std::filesystem::status(folder + file.name).permissions(),
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << file.name;
        }
#endif
    }
    EXPECT_FALSE(std::filesystem::exists("gamelog.log"));
}

TEST_F(FileSystemTest, UnknownModesOpenNothingAndLogNothing) {
    writeFile("config/a.xml", "a");
    // The file exists, so only the mode can be the reason for failing. Modes are matched whole and
    // by case: "Read" and "read " with its blank are both unknown.
    for (const char* mode : {"", "Read", "read ", "append", "w"}) {
        EXPECT_FALSE(open("a.xml", mode)) << '"' << mode << '"';
    }
    EXPECT_FALSE(std::filesystem::exists("gamelog.log"));
    EXPECT_EQ(readFile("config/a.xml"), "a");
}

TEST_F(FileSystemTest, TheBareNameAloneIsNeverTried) {
    writeFile("beside.xml", "in the current folder");
    EXPECT_FALSE(open("beside.xml", "read"));
    // A separate object that shares none of the folders SetUp gave the instance, so its search has
    // nowhere to look.
    FileSystem withoutFolders;
    EXPECT_FALSE(withoutFolders.open("beside.xml", "read"));
}

TEST_F(FileSystemTest, AFolderIsNoFile) {
    // The folder sits where the search looks first, so the search must pass over it and go on to
    // data instead of stopping at the name.
    std::filesystem::create_directory("config/cache.xml");
    writeFile("data/cache.xml", "file");
    auto stream = open("cache.xml", "read");
    ASSERT_TRUE(stream);
    EXPECT_EQ(readAll(*stream), "file");
    EXPECT_FALSE(FileSystem::openPath("config/cache.xml", "write"));
    EXPECT_FALSE(FileSystem::openPath("config/cache.xml", "create"));
    EXPECT_TRUE(std::filesystem::is_directory("config/cache.xml"));
    // One line each for "write" and "create", with the path as it was given; the search that
    // passed over the folder adds none.
    EXPECT_EQ(log(), cantOpen("config/cache.xml") + cantOpen("config/cache.xml"));
}

// The hiscore loading opens the table for reading and may ask to save it before it is done; the
// file must never be rewritten underneath its reader.
TEST_F(FileSystemTest, AFileOpenForReadingCannotBeOpenedForWriting) {
    writeFile("config/hiscore.xml", "table");
    auto reader = open("hiscore.xml", "read");
    ASSERT_TRUE(reader);

    // The search for a writer fails in all four folders: in config because the reader holds the
    // file, in the other three because there is none. That makes four lines, one of them for
    // config.
    EXPECT_FALSE(open("hiscore.xml", "write"));
    EXPECT_EQ(occurrences(log(), "Error:Cant open file ./"), 4);
    EXPECT_EQ(occurrences(log(), cantOpen("./config/hiscore.xml")), 1);
    // Different spellings of one file. The check must compare what the paths lead to, not their
    // text, or a detour through ".." would get past it.
    for (const char* samePath :
         {"./config/hiscore.xml", "config/hiscore.xml", "config/../config/./hiscore.xml"}) {
        EXPECT_FALSE(FileSystem::openPath(samePath, "write")) << samePath;
        EXPECT_FALSE(FileSystem::openPath(samePath, "create")) << samePath;
    }
    const std::string absolute = std::filesystem::absolute("config/hiscore.xml").string();
    EXPECT_FALSE(FileSystem::openPath(absolute, "write"));
    // Four lines from the search, then three spellings in two modes and one absolute path, 6 + 1 =
    // 7.
    EXPECT_EQ(occurrences(log(), "Cant open file"), 4 + 7);

    // Readers don't exclude each other, and each keeps its own position: the second reads to its
    // end and the first still delivers the whole text.
    auto secondReader = open("hiscore.xml", "read");
    ASSERT_TRUE(secondReader);
    EXPECT_EQ(readAll(*secondReader), "table");
    EXPECT_EQ(readAll(*reader), "table");

    // The file is freed only when its last reader lets go. Destroying the first is not enough;
    // closing the second is, although its object lives on.
    reader.reset();
    EXPECT_FALSE(open("hiscore.xml", "write")) << "a second reader still holds it";
    secondReader->close();
    auto writer = open("hiscore.xml", "write");
    ASSERT_TRUE(writer);
    writer->write("saved");
    writer.reset();
    EXPECT_EQ(readFile("config/hiscore.xml"), "saved");
}

TEST_F(FileSystemTest, OneWriterAtATimeAndReadersSeeTheLastCompleteSave) {
    writeFile("config/hiscore.xml", "old");
    auto writer = open("hiscore.xml", "write");
    ASSERT_TRUE(writer);
    writer->write("new");
    // Even after a flush the new text is not in the file, so a reader opened now gets "old". Only
    // the close below puts the save in place and frees the path for another writer.
    writer->flush();
    EXPECT_FALSE(FileSystem::openPath("./config/hiscore.xml", "write"));

    auto reader = FileSystem::openPath("./config/hiscore.xml", "read");
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAll(*reader), "old");
    reader.reset();

    writer->close();
    EXPECT_EQ(readFile("config/hiscore.xml"), "new");
    EXPECT_TRUE(FileSystem::openPath("./config/hiscore.xml", "write"));
}

TEST_F(FileSystemTest, ContainsLooksInEveryFolderWithoutLogging) {
    writeFile("sound/tune.ogg", "x");
    EXPECT_TRUE(FileSystem::instance().contains("tune.ogg"));
    EXPECT_FALSE(FileSystem::instance().contains("tune.wav"));
    EXPECT_FALSE(FileSystem::instance().contains(""));
    EXPECT_EQ(log(), "");
}

// The player's files: read from the player's folder when there, else the shipped default; saved
// into the player's folder only, which is made for the purpose, both for the owner's eyes alone.
TEST_F(FileSystemTest, ThePlayersFilesAreReadFromHisFolderFirstAndAlwaysSavedThere) {
    namespace fs = std::filesystem;
    writeFile("config/hiscore.xml", "shipped");
    // This folder does not exist yet, so the first read falls back to the shipped file in config.
    FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, "home/.local/share/gridbloom");
    auto shipped = open("hiscore.xml", "read");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(readAll(*shipped), "shipped");
    shipped.reset();
    auto saving = open("hiscore.xml", "write");
    ASSERT_TRUE(saving);
    saving->write("the player's");
    saving->close();
    // The shipped default must survive the save, which went to the player's folder alone.
    EXPECT_EQ(readFile("config/hiscore.xml"), "shipped");
    EXPECT_EQ(readFile("home/.local/share/gridbloom/hiscore.xml"), "the player's");
#ifndef _WIN32
    // Windows keeps no owner-only mode bits: its profile folders are private by their access lists.
    EXPECT_EQ(fs::status("home/.local/share/gridbloom").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status("home/.local/share/gridbloom/hiscore.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    // The same name now leads to the saved copy, as the player's folder is tried before config.
    auto again = open("hiscore.xml", "read");
    ASSERT_TRUE(again);
    EXPECT_EQ(readAll(*again), "the player's");
    EXPECT_FALSE(fs::exists("gamelog.log"));
}

TEST_F(FileSystemTest, APlayersFileThatCannotBeSavedIsLogged) {
    writeFile("blocked", "a file where the player's folder should be");
    FileSystem::instance().setPlayerFolder(PlayerFolder::settings, "blocked");
    EXPECT_FALSE(open("Preferences.xml", "write"));
    // Exactly one line: a save that fails in the player's folder does not go on to the four game
    // folders.
    EXPECT_EQ(log(), cantOpen("blocked/Preferences.xml"));
}
