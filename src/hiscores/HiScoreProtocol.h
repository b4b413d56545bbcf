#pragma once
#include <cstdint>

// What the game and the hiscore server agree on besides the checksum: the product that speaks,
// the path the server answers (the game's default, which "server.path" may replace for a server
// behind a proxy), and the shape of its tables.
namespace hiscoreprotocol {
inline constexpr std::uint32_t productId = 2;
inline constexpr const char* requestPath = "/hiscore/hs_sync.php";
// Tables per kind, one for each mode that has one.
inline constexpr std::uint32_t numModes = 3;
// Entries per table.
inline constexpr std::uint32_t maxLength = 10;
} // namespace hiscoreprotocol
