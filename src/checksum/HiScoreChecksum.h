#pragma once
#include <cstdint>
#include <string_view>

// The constants of the local tables' checksum. The game and its hiscore server must use the same
// values: the server refuses tables whose checksum it cannot reproduce. They are a shared
// contract, not a secret.
namespace hiscorechecksum {
// Added to a list's index before it multiplies an entry's score.
inline constexpr std::int32_t listOffset = 7;
// Appended after every entry's number.
inline constexpr std::string_view separator = "GbL!";
} // namespace hiscorechecksum
