/*
 * Hashes a message fed in pieces: bytes collect in a 64-byte buffer, and each time it fills,
 * transform mixes that block into the four-word state. finish sends the padding and the message's
 * bit length through update as well, so the last transform runs there, and then reads the digest
 * out of the state. Since the padding changes both buffer and state, the calls must be any number
 * of updates and then one finish. md5Hex runs that whole sequence for a single string.
 */
#include "checksum/Md5.h"
#include <bit>

namespace {

constexpr std::array<std::uint32_t, 64> sineTable = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Rotation counts, four for each round of 16 steps, used in turn. Step 21 is in round 1 with 21 %
// 4 = 1, so it takes index 5, a rotation by 9.
constexpr std::array<int, 16> shifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// Built from single bytes, so the result depends neither on the host's byte order nor on
// alignment: 78 56 34 12 gives 0x12345678.
std::uint32_t littleEndianWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5::update(std::string_view bytes) {
    length_ += bytes.size();
    for (const char c : bytes) {
        buffer_[buffered_++] = static_cast<std::uint8_t>(c);
        if (buffered_ == buffer_.size()) {
            transform(buffer_.data());
            buffered_ = 0;
        }
    }
}

std::array<std::uint8_t, 16> Md5::finish() {
    // Must be taken before the padding, because update counts the padding bytes in length_ too.
    const std::uint64_t bitLength = length_ * 8;
    update(std::string_view("\x80", 1));
    // Zeros run until eight bytes of a block are left for the length. After 55 message bytes the
    // marker already ends at 56 and none are added; after 60 the zeros fill this block, which is
    // transformed, and continue to 56 in the next.
    while (buffered_ != 56) {
        update(std::string_view("\0", 1));
    }
    std::array<char, 8> lengthBytes{};
    for (std::size_t i = 0; i < lengthBytes.size(); ++i) {
        // Low byte first: a 3-byte message has 24 bits, stored as 18 hexadecimal and seven zero
        // bytes.
        lengthBytes[i] = static_cast<char>(bitLength >> (8 * i));
    }
    // Fills the buffer from 56 to 64, which triggers the final transform; the state is complete
    // only after this call.
    update(std::string_view(lengthBytes.data(), lengthBytes.size()));

    std::array<std::uint8_t, 16> digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // Each state word gives four bytes, lowest first: byte 5 is bits 8 to 15 of state_[1].
        digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
    }
    return digest;
}

void Md5::transform(const std::uint8_t* block) {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = littleEndianWord(block + 4 * i);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (std::size_t step = 0; step < 64; ++step) {
        // Each round reads all 16 words once, in its own order. Round 1 starts with step 16, word
        // (80 + 1) % 16 = 1, and goes on with word 6.
        const std::size_t round = step / 16;
        std::uint32_t mixed = 0;
        std::size_t word = 0;
        if (round == 0) {
            mixed = (b & c) | (~b & d);
            word = step;
        } else if (round == 1) {
            mixed = (d & b) | (~d & c);
            word = (5 * step + 1) % 16;
        } else if (round == 2) {
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
        } else {
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
        }
        const std::uint32_t rotated =
            std::rotl(a + mixed + sineTable[step] + words[word], shifts[round * 4 + step % 4]);
        // The order matters: each variable takes its neighbour's value before that neighbour is
        // overwritten, and the rotated sum was computed from the old four.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Added to the earlier state rather than replacing it, so the digest depends on every block so
    // far and on their order.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

std::string md5Hex(std::string_view bytes) {
    Md5 md5;
    md5.update(bytes);
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : md5.finish()) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}
