/*
 * Checks the base stream as an empty source, and the memory stream as a reader and appender on a
 * string that the caller owns, where appending does not move the read position.
 */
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
    // False although text was delivered: atEnd(), not isOpen(), tells whether characters remain.
    EXPECT_FALSE(stream.isOpen());
}

TEST(MemoryStream, ReadStopsAtTheEndAndWritesAppend) {
    std::string text = "abcd";
    MemoryStream stream(text);
    char buffer[10] = {};
    EXPECT_EQ(stream.read(buffer, 0), 0);
    EXPECT_EQ(stream.read(buffer, -1), 0);
    char c = 0;
    stream.get(c);
    EXPECT_EQ(stream.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(stream.read(buffer, 10), 1);
    EXPECT_EQ(buffer[0], 'd');
    EXPECT_EQ(stream.read(buffer, 10), 0);
    stream.write("ef");
    stream.put('g');
    EXPECT_EQ(text, "abcdefg");
    // The read position stayed at 4 while the text grew to 7, so the stream is no longer at its
    // end and 3 characters remain.
    EXPECT_FALSE(stream.atEnd());
    EXPECT_EQ(stream.read(buffer, 10), 3);
    EXPECT_EQ(std::string(buffer, 3), "efg");
    // The text belongs to its owner, who may shorten it under the stream.
    text.clear();
    // The read position is 7 and the length is now 0: a plain unsigned 0 - 7 would wrap to a huge
    // remainder.
    EXPECT_EQ(stream.read(buffer, 10), 0);
    EXPECT_TRUE(stream.atEnd());
}
