#include "io/FileReader.h"
#include "IoFolderTest.h"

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
}

TEST_F(FileReaderTest, SeekAfterTheEndDeliversTheFileAgain) {
    const std::string content = pattern(5000);
    writeFile("music.ogg", content);
    FileReader reader("music.ogg");
    EXPECT_EQ(readByGets(reader), content);
    reader.seek(0);
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(readByGets(reader), content);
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
