#include "io/FileReader.h"
#include "IoFolderTest.h"
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using FileReaderTest = IoFolderTest;

namespace {

std::string readByGets(Stream& stream) {
    std::string text;
    while (!stream.atEnd()) {
        char c = 0;
        stream.get(c);
        text.push_back(c);
    }
    return text;
}

// The whole stream by reads of the given sizes in turn, a get between two of them.
std::string readByBlocks(Stream& stream, const std::vector<int>& sizes) {
    std::string text;
    for (std::size_t i = 0;; ++i) {
        std::string block(static_cast<std::size_t>(sizes[i % sizes.size()]), '\0');
        const int stored = stream.read(block.data(), static_cast<int>(block.size()));
        text.append(block, 0, static_cast<std::size_t>(stored));
        if (stored < static_cast<int>(block.size())) {
            return text;
        }
        if (!stream.atEnd()) {
            char c = 0;
            stream.get(c);
            text.push_back(c);
        }
    }
}

void expectNothingMore(Stream& stream) {
    EXPECT_TRUE(stream.atEnd());
    char c = '?';
    stream.get(c);
    EXPECT_EQ(c, '?');
    EXPECT_TRUE(stream.atEnd());
}

} // namespace

TEST_F(FileReaderTest, DeliversEveryByteOnceAcrossBlockBoundaries) {
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 8192u, 3u * 4096u + 5u}) {
        SCOPED_TRACE(size);
        const std::string content = pattern(size);
        writeFile("file.bin", content);
        FileReader reader("file.bin");
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(readByGets(reader), content);
        expectNothingMore(reader);
    }
}

TEST_F(FileReaderTest, GetsWithoutAskingForTheEndStopAtTheEnd) {
    writeFile("file.bin", pattern(4096));
    FileReader reader("file.bin");
    std::string text;
    for (int i = 0; i < 4096; ++i) {
        char c = 0;
        reader.get(c);
        text.push_back(c);
    }
    EXPECT_EQ(text, pattern(4096));
    expectNothingMore(reader);
}

TEST_F(FileReaderTest, EmptyFileIsAtItsEndBeforeTheFirstGet) {
    writeFile("empty.xml", "");
    FileReader reader("empty.xml");
    EXPECT_TRUE(reader.isOpen());
    expectNothingMore(reader);
}

TEST_F(FileReaderTest, ReadStoresOnlyWhatIsLeft) {
    const std::string content = pattern(4096 + 3);
    writeFile("file.bin", content);
    FileReader reader("file.bin");
    reader.skip(4096);
    char buffer[10] = {};
    EXPECT_EQ(reader.read(buffer, 10), 3);
    EXPECT_EQ(std::string(buffer, 3), content.substr(4096));
    EXPECT_EQ(reader.read(buffer, 10), 0);
    EXPECT_EQ(reader.read(buffer, 0), 0);
    EXPECT_EQ(reader.read(buffer, -1), 0);
}

// Runs shorter than the buffer come out of it; longer ones go straight from the file. Either
// way, mixed with gets, every byte comes once and in order, and the end is the file's end.
TEST_F(FileReaderTest, ReadsOfAnySizeDeliverEveryByteOnce) {
    const std::vector<std::vector<int>> patterns = {{1}, {7, 4095}, {4096}, {4097, 3}, {10000}, {1 << 20}};
    for (std::size_t size : {0u, 4095u, 4096u, 4097u, 3u * 4096u + 5u, 70000u}) {
        const std::string content = pattern(size);
        writeFile("file.bin", content);
        for (const std::vector<int>& sizes : patterns) {
            SCOPED_TRACE(std::to_string(size) + " bytes read by " + std::to_string(sizes.front()));
            FileReader reader("file.bin");
            EXPECT_TRUE(readByBlocks(reader, sizes) == content);
            expectNothingMore(reader);
            char buffer[8192];
            EXPECT_EQ(reader.read(buffer, 8192), 0);
        }
    }
}

TEST_F(FileReaderTest, SeekAfterTheEndDeliversTheFileAgain) {
    const std::string content = pattern(5000);
    writeFile("music.ogg", content);
    FileReader reader("music.ogg");
    EXPECT_EQ(readByGets(reader), content);
    reader.seek(0);
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(readByGets(reader), content);
    reader.seek(1);
    EXPECT_TRUE(readByBlocks(reader, {4999}) == content.substr(1));
    reader.seek(4100);
    EXPECT_EQ(readByGets(reader), content.substr(4100));
    reader.seek(3);
    char c = 0;
    reader.get(c);
    EXPECT_EQ(c, content[3]);
}

// The opener reports the failure (see FileSystemTest); the reader itself stays quiet.
TEST_F(FileReaderTest, MissingFileDeliversNothing) {
    FileReader reader("nowhere/missing.fnt");
    EXPECT_FALSE(reader.isOpen());
    expectNothingMore(reader);
    reader.seek(0);
    reader.close();
    EXPECT_EQ(log(), "");
}

TEST_F(FileReaderTest, AClosedReaderDeliversNothing) {
    writeFile("file.bin", "abc");
    FileReader reader("file.bin");
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    expectNothingMore(reader);
    reader.close();
}

namespace {

// Makes every blocking system call of the thread it hits return EINTR (no SA_RESTART) for as
// long as it lives, the way a profiler's or a fuzzer's timer signal does.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previous_);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &previous_, nullptr); }
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

    static void send(pthread_t thread, int times) {
        for (int i = 0; i < times; ++i) {
            pthread_kill(thread, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    struct sigaction previous_ {};
};

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR) {
            return;
        }
        done += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
}

} // namespace

// A pipe delivers what has been written so far, and the reader's thread is interrupted while
// it waits for more: neither may end the file early, whether the reader is asked for single
// characters or for runs longer than its buffer.
TEST_F(FileReaderTest, InterruptedAndShortReadsAreNotTheEnd) {
    const std::string content = pattern(3 * 4096 + 100);
    for (const bool byBlocks : {false, true}) {
        SCOPED_TRACE(byBlocks ? "read by blocks" : "read by gets");
        std::filesystem::remove("pipe.bin");
        ASSERT_EQ(mkfifo("pipe.bin", 0600), 0);
        InterruptingSignal signal;
        const pthread_t readerThread = pthread_self();
        std::thread writer([&] {
            const int fd = open("pipe.bin", O_WRONLY);
            ASSERT_GE(fd, 0);
            writeAll(fd, content.substr(0, 100));
            InterruptingSignal::send(readerThread, 40);
            writeAll(fd, content.substr(100, 5000));
            InterruptingSignal::send(readerThread, 40);
            writeAll(fd, content.substr(5100));
            close(fd);
        });
        FileReader reader("pipe.bin");
        EXPECT_TRUE(reader.isOpen());
        const std::string text = byBlocks ? readByBlocks(reader, {1 << 16}) : readByGets(reader);
        writer.join();
        EXPECT_EQ(text.size(), content.size());
        EXPECT_TRUE(text == content);
    }
}
