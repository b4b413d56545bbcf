#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Every path the game holds is UTF-8 text. A std::filesystem::path made from a plain std::string
// reads it in the system's narrow encoding, which on Windows is not UTF-8 (a player's folder
// "Jürgen" would become "JÃ¼rgen"): paths go through these two instead.

// The path that the UTF-8 text names.
inline std::filesystem::path utf8Path(std::string_view text) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

// The path as UTF-8 text.
inline std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The path as UTF-8 text with forward slashes on every system.
inline std::string genericUtf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}
