#pragma once
#include <string>
#include <string_view>

// The game keeps its texts and paths in UTF-8; the system's wide functions take UTF-16.
namespace widetext {
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);
} // namespace widetext
