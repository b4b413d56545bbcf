#include "io/MemoryStream.h"
#include <gtest/gtest.h>

TEST(Stream, BaseStreamIsEmptyAndClosed) {
    Stream stream;
    char c = 'x';
    stream.get(c);
    EXPECT_EQ(c, 'x');
    EXPECT_TRUE(stream.atEnd());
    EXPECT_FALSE(stream.isOpen());
    char buffer[4];
    EXPECT_EQ(stream.read(buffer, 4), 0);
}

TEST(MemoryStream, DeliversCharactersThenEnds) {
    std::string empty;
    EXPECT_TRUE(MemoryStream(empty).atEnd());

    std::string text = "ab";
    MemoryStream stream(text);
    char c = 0;
    stream.get(c);
    EXPECT_EQ(c, 'a');
    stream.get(c);
    EXPECT_EQ(c, 'b');
    EXPECT_TRUE(stream.atEnd());
    EXPECT_FALSE(stream.isOpen());
}

TEST(MemoryStream, ReadStopsAtTheEndAndPutAppends) {
    std::string text = "abc";
    MemoryStream stream(text);
    char buffer[10] = {};
    EXPECT_EQ(stream.read(buffer, 10), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    stream.write("de");
    EXPECT_EQ(text, "abcde");
    EXPECT_FALSE(stream.atEnd());
}
