/*
 * Checks how a save reaches the disk: characters gather in a buffer, full blocks pass through the
 * virtual writeBlock, and the target changes only when the writer closes. Two subclasses hook into
 * writeBlock, one to record block sizes and one to fail on demand. The other tests watch the files
 * in the current folder and the log. Since the destructor also completes a save, many tests put
 * the writer in an inner block and look at the result after it.
 */
#include "io/FileWriter.h"
#include "IoFolderTest.h"
#include "io/FileSystem.h"
#include "support/FolderLock.h"
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using FileWriterTest = IoFolderTest;

namespace {

// Records the blocks that reach the file, to show where the buffer empties.
class RecordingWriter : public FileWriter {
public:
    using FileWriter::FileWriter;
    // Closes while this class is still whole. In the base destructor a virtual call no longer
    // reaches the override, so the last block would go unrecorded.
    ~RecordingWriter() override { close(); }
    std::vector<std::size_t> blocks;

protected:
    bool writeBlock(const char* data, std::size_t size) override {
        blocks.push_back(size);
        return FileWriter::writeBlock(data, size);
    }
};

// A disk that fills up after the given number of blocks.
class FillingWriter : public FileWriter {
public:
    FillingWriter(const std::string& path, int blocksThatFit)
        : FileWriter(path, "write"), left_(blocksThatFit) {}
    // Needed for the last block: left to the base destructor, it would go to
    // FileWriter::writeBlock and get past the limit.
    ~FillingWriter() override { close(); }

protected:
    bool writeBlock(const char* data, std::size_t size) override {
        // With room for 1 block the first call sees 1 and writes, the second sees 0 and fails
        // without touching the file, and later calls fail too.
        return left_-- > 0 && FileWriter::writeBlock(data, size);
    }

private:
    // Blocks that still fit; it falls below zero once calls fail.
    int left_;
};

void putMany(Stream& stream, const std::string& text) {
    for (char c : text) {
        stream.put(c);
    }
}

// Looks in the current folder only, not below it. Only the last extension counts, so
// "hiscore.xml.tmp" is found.
bool anyTemporaryFile() {
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().extension() == ".tmp") {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(FileWriterTest, WrittenCharactersMakeTheWholeFile) {
    struct Case {
        const char* mode;
        const char* before;
    };
    // A null "before" means no file at all, while an empty one still gives a file of
    // pattern(6000). The old content is thus longer than the 5000 new bytes, and a leftover tail
    // would show in the size.
    for (const Case& test :
         {Case{"create", nullptr}, Case{"create", "old"}, Case{"write", "old"}, Case{"write", ""}}) {
        SCOPED_TRACE(std::string(test.mode) + " over " + (test.before ? test.before : "no file"));
        fs::remove("save.xml");
        if (test.before != nullptr) {
            writeFile("save.xml", std::string(test.before) + pattern(6000));
        }
        const std::string content = pattern(5000);
        {
            FileWriter writer("save.xml", test.mode);
            ASSERT_TRUE(writer.isOpen());
            putMany(writer, content);
        }
        EXPECT_EQ(fs::file_size("save.xml"), 5000u);
        EXPECT_EQ(readFile("save.xml"), content);
        EXPECT_FALSE(anyTemporaryFile());
    }
    EXPECT_FALSE(fs::exists("gamelog.log"));
}

// Texts written whole fill the same blocks as their characters put one by one.
TEST_F(FileWriterTest, TheBufferEmptiesEvery4096Bytes) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "written whole" : "put one by one");
        const auto add = [whole](Stream& stream, const std::string& text) {
            if (whole) {
                stream.write(text);
            } else {
                putMany(stream, text);
            }
        };
        RecordingWriter writer("save.xml", "create");
        // 4095 bytes stay in the buffer and one more empties it at once, without waiting for the
        // next. Then 904 + 10000 = 10904 bytes make two blocks of 4096 and a rest of 2712, which
        // only the close writes.
        add(writer, pattern(4095));
        EXPECT_TRUE(writer.blocks.empty());
        add(writer, "x");
        EXPECT_EQ(writer.blocks, (std::vector<std::size_t>{4096}));
        add(writer, pattern(904));
        add(writer, pattern(10000));
        writer.close();
        EXPECT_EQ(writer.blocks, (std::vector<std::size_t>{4096, 4096, 4096, 2712}));
        EXPECT_EQ(readFile("save.xml"), pattern(4095) + "x" + pattern(904) + pattern(10000));
        // After the close, writes and flushes are ignored, so the count stays at four.
        add(writer, "y");
        writer.flush();
        EXPECT_EQ(writer.blocks.size(), 4u);
    }
}

TEST_F(FileWriterTest, WriteModeOpensOnlyAnExistingFile) {
    FileWriter writer("hiscore.xml", "write");
    EXPECT_FALSE(writer.isOpen());
    // Calls on a writer that never opened must do nothing, and must not create the file late.
    writer.put('x');
    writer.write("yz");
    writer.close();
    EXPECT_FALSE(fs::exists("hiscore.xml"));
    EXPECT_FALSE(anyTemporaryFile());
    // "create" makes a file but not the folder it should lie in.
    FileWriter intoMissingFolder("missing/made.xml", "create");
    EXPECT_FALSE(intoMissingFolder.isOpen());
    EXPECT_FALSE(fs::exists("missing"));
    // The opener reports the failure; the writer itself stays quiet.
    EXPECT_EQ(log(), "");
}

TEST_F(FileWriterTest, TheOldFileStaysWholeUntilTheSaveIsComplete) {
    writeFile("hiscore.xml", "the previous table");
    FileWriter writer("hiscore.xml", "write");
    // 5000 bytes are more than one buffer, so a block has already gone out, and the flush sends
    // the rest. The old file must still be untouched, as the close does the replacing.
    putMany(writer, pattern(5000));
    writer.flush();
    EXPECT_EQ(readFile("hiscore.xml"), "the previous table");
    writer.close();
    EXPECT_EQ(readFile("hiscore.xml"), pattern(5000));
}

TEST_F(FileWriterTest, AFailedWriteKeepsTheOldFileAndIsLogged) {
    // 9000 bytes make three blocks. With 0 the first one fails; with 1 the failure comes after
    // 4096 bytes were written. Either way the writer must remember it until the close and give up
    // the save, with one log line per round.
    for (int blocksThatFit : {0, 1}) {
        SCOPED_TRACE(blocksThatFit);
        writeFile("hiscore.xml", "the previous table");
        {
            FillingWriter writer("hiscore.xml", blocksThatFit);
            ASSERT_TRUE(writer.isOpen());
            putMany(writer, pattern(9000));
        }
        EXPECT_EQ(readFile("hiscore.xml"), "the previous table");
        EXPECT_FALSE(anyTemporaryFile());
    }
    EXPECT_EQ(occurrences(log(), "Error:Cant save file hiscore.xml"), 2);
}

// A real failure of the operating system's writes: the file size limit stands for a full disk.
TEST_F(FileWriterTest, AFileTooLargeForTheDiskKeepsTheOldFile) {
    writeFile("hiscore.xml", "the previous table");
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write fail with an error the writer can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    rlimit small = previousLimit;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        // The writer must be gone before the limit is lifted, since its destructor still writes
        // the last block and decides whether to replace the file.
        FileWriter writer("hiscore.xml", "write");
        putMany(writer, pattern(5000));
    }
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(readFile("hiscore.xml"), "the previous table");
    EXPECT_FALSE(anyTemporaryFile());
    EXPECT_EQ(occurrences(log(), "Error:Cant save file hiscore.xml"), 1);
}

TEST_F(FileWriterTest, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
    fs::create_directory("shared");
    writeFile("shared/hiscore.xml", "the previous table, longer than the new one");
    // Declared outside the writer's block so that the folder is still locked when the writer's
    // destructor completes the save.
    const FolderLock lock("shared");
    if (!lock.locked()) {
        GTEST_SKIP() << "this system lets the test make no folder read-only";
    }
    {
        FileWriter writer("shared/hiscore.xml", "write");
        ASSERT_TRUE(writer.isOpen());
        // More than two buffers full, so the text has to be kept somewhere other than the file
        // until the close.
        putMany(writer, pattern(9000));
        writer.flush();
        // Nothing reaches the file before the save is complete.
        EXPECT_EQ(readFile("shared/hiscore.xml"), "the previous table, longer than the new one");
    }
    EXPECT_EQ(readFile("shared/hiscore.xml"), pattern(9000));
    // Rewriting in place needs an existing file; a new one would need a new entry in the locked
    // folder.
    FileWriter creating("shared/new.xml", "create");
    EXPECT_FALSE(creating.isOpen());
    EXPECT_EQ(log(), "");
}

TEST_F(FileWriterTest, TheTemporaryFileTakesANameNobodyHolds) {
    writeFile("hiscore.xml", "the previous table");
    writeFile("hiscore.xml.tmp", "somebody else's file");
    {
        // Both writers stay open together, and the obvious temporary name is already taken. Their
        // texts are far shorter than a block, so the temporary files found below were made on
        // opening.
        FileWriter first("hiscore.xml", "write");
        FileWriter second("other.xml", "create");
        putMany(first, "new");
        putMany(second, "other");
        std::vector<std::string> temporaries;
        for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".tmp" && name != "hiscore.xml.tmp") {
                temporaries.push_back(name);
            }
        }
        ASSERT_EQ(temporaries.size(), 2u);
        EXPECT_NE(temporaries[0], temporaries[1]);
    }
    EXPECT_EQ(readFile("hiscore.xml"), "new");
    EXPECT_EQ(readFile("other.xml"), "other");
    EXPECT_EQ(readFile("hiscore.xml.tmp"), "somebody else's file");
}

TEST_F(FileWriterTest, AFailedReplaceRemovesTheTemporaryFileAndIsLogged) {
    writeFile("hiscore.xml", "the previous table");
    FileWriter writer("hiscore.xml", "write");
    putMany(writer, "new");
    fs::remove("hiscore.xml");
    // The target becomes a folder with something in it while the writer is open, which a file
    // cannot replace. The writing itself succeeds and only the last step fails.
    fs::create_directories("hiscore.xml/occupied");
    writer.close();
    EXPECT_TRUE(fs::is_directory("hiscore.xml/occupied"));
    EXPECT_FALSE(anyTemporaryFile());
    EXPECT_EQ(log(), "Error:Cant save file hiscore.xml\r\n");
}

TEST_F(FileWriterTest, TheSavedFileKeepsItsPermissionsAndItsLink) {
    fs::create_directory("real");
    writeFile("real/hiscore.xml", "old");
    fs::permissions("real/hiscore.xml",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The save goes through the link: replacing the name "hiscore.xml" itself would turn the link
    // into a plain file and leave the real one old. As a new file takes the old one's place, its
    // mode, 0640 here, has to be carried over.
    fs::create_symlink("real/hiscore.xml", "hiscore.xml");
    {
        FileWriter writer("hiscore.xml", "write");
        putMany(writer, "new");
    }
    EXPECT_TRUE(fs::is_symlink("hiscore.xml"));
    EXPECT_EQ(readFile("real/hiscore.xml"), "new");
    EXPECT_EQ(fs::status("real/hiscore.xml").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
