#pragma once
#include <cstdint>
#include <optional>

// The difficulty of a game. Files and the hiscore server number them 0 to 3 in this order; the
// first three have hiscore tables, expert has none.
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

inline constexpr bool hasTable(Mode mode) {
    return mode != Mode::Expert;
}

// The index of the mode's hiscore table; expert, which has none, shows the hard one.
inline constexpr std::uint32_t table(Mode mode) {
    return static_cast<std::uint32_t>(hasTable(mode) ? number(mode) : number(Mode::Hard));
}

} // namespace modes
