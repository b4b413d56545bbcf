#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The MD5 message digest of RFC 1321, fed in pieces.
class Md5 {
public:
    Md5();
    void update(std::string_view bytes);
    // Pads the message and returns its 16-byte digest; the object is spent afterwards.
    std::array<std::uint8_t, 16> finish();

private:
    void transform(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

// The digest of the bytes as 32 lowercase hexadecimal digits, high nibble first.
std::string md5Hex(std::string_view bytes);
