#include "platform/JournalStream.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// JOURNAL_STREAM names the journal's stream by its device and inode, "DEVICE:INODE" in decimal:
// only exactly that names the file, so a stray or mangled value never sends priorities elsewhere.
TEST(JournalStreamTest, OnlyTheFilesOwnDeviceAndInodeNameIt) {
    struct Case {
        std::string value;
        bool names;
    };
    const std::vector<Case> cases = {
        {"64769:1234567", true},
        {"64769:1234568", false},
        {"64768:1234567", false},
        {"1234567:64769", false},
        {"", false},
        {"64769", false},
        {":1234567", false},
        {"64769:", false},
        {"64769:1234567:0", false},
        {"64769:1234567 ", false},
        {" 64769:1234567", false},
        {"+64769:1234567", false},
        {"-64769:1234567", false},
        {"0x10:1234567", false},
        {"184467440737095516160:1234567", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(journalstream::names(c.value, 64769, 1234567), c.names) << '"' << c.value << '"';
    }
    EXPECT_TRUE(journalstream::names("18446744073709551615:0", 18446744073709551615u, 0));
}
