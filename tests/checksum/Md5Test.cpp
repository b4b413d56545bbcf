/*
 * Compares md5Hex and the incremental Md5 class with known digests: the published suite, lengths
 * around the 64-byte block, bytes outside ASCII, and a message handed over in pieces.
 */
#include "checksum/Md5.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

TEST(Md5Test, MatchesTheTestSuiteOfRfc1321) {
    const std::vector<std::pair<std::string, std::string>> suite = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [message, digest] : suite) {
        EXPECT_EQ(md5Hex(message), digest) << '"' << message << '"';
    }
}

TEST(Md5Test, PaddingEdgesAndHighBytes) {
    // 55 bytes still fit the length into the first block, 56 and 64 do not.
    EXPECT_EQ(md5Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    // Padding adds one marker byte and an 8-byte length: 55 + 1 + 8 = 64 fits one block, 56 + 1 +
    // 8 = 65 needs a second.
    EXPECT_EQ(md5Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(md5Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
    // Bytes above 127 and the zero byte are digested as unsigned bytes, not as text.
    EXPECT_EQ(md5Hex(std::string("\xff\x00\x80", 3)), "60cdccd4000580a3c394b8ad6ea9b899");
}

TEST(Md5Test, PiecesGiveTheDigestOfTheWhole) {
    const std::string whole(1000, 'x');
    Md5 md5;
    // The pieces are 3, 61 and 936 bytes. The second fills the first block exactly, and the third
    // holds 14 whole blocks and a rest of 40 bytes that finish() must still digest.
    md5.update(whole.substr(0, 3));
    md5.update(whole.substr(3, 61));
    md5.update(whole.substr(64));
    std::string hex;
    for (const auto byte : md5.finish()) {
        static const char* digits = "0123456789abcdef";
        // The high half of each byte comes first, so 0xd4 gives "d4".
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    EXPECT_EQ(hex, md5Hex(whole));
}
