#pragma once
#include <cstdint>
#include <optional>

// The difficulty of a game. Files and the hiscore server number them 0 to 3 in this order; the
// first three have the hiscore tables the server exchanges, expert a table kept on this computer.
enum class Mode { Easy, Normal, Hard, Expert };

namespace modes {

inline constexpr std::int32_t number(Mode mode) {
    return static_cast<std::int32_t>(mode);
}

// The mode a file's number stands for, or none.
inline constexpr std::optional<Mode> fromNumber(std::int32_t number) {
    if (number < 0 || number > static_cast<std::int32_t>(Mode::Expert)) {
        return std::nullopt;
    }
    return static_cast<Mode>(number);
}

// Whether the mode's table is one of those in "hiscore.xml" and the exchange.
inline constexpr bool exchanged(Mode mode) {
    return mode != Mode::Expert;
}

// The index of the mode's table among the exchanged ones; expert, which is none of them, gives
// the hard one's.
inline constexpr std::uint32_t table(Mode mode) {
    return static_cast<std::uint32_t>(exchanged(mode) ? number(mode) : number(Mode::Hard));
}

} // namespace modes
