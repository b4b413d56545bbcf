/*
 * Translates a key code in three steps: letters and digits are their own character, function keys
 * are computed, and the rest are looked up in namedKeys. Several codes may share a name, as 107
 * and 187 both give "Add".
 */
#include "input/KeyNames.h"
#include <array>
#include <utility>

namespace {

// The size must equal the number of pairs: a larger one would append pairs of code 0 with a null
// name.
constexpr std::array<std::pair<int, const char*>, 23> namedKeys = {{
    {8, "BackSpace"},  {9, "Tab"},         {13, "Return"},    {16, "Shift"},   {17, "Control"},
    {27, "Escape"},    {32, "Space"},      {35, "End"},       {36, "Home"},    {37, "LeftArrow"},
    {38, "UpArrow"},   {39, "RightArrow"}, {40, "DownArrow"}, {45, "Insert"},  {46, "Delete"},
    {106, "Multiply"}, {107, "Add"},       {109, "Subtract"}, {111, "Divide"}, {187, "Add"},
    {188, "Less"},     {189, "Subtract"},  {190, "Greater"},
}};

bool isLetter(int code) {
    return code >= 'A' && code <= 'Z';
}
bool isDigit(int code) {
    return code >= '0' && code <= '9';
}
bool isFunctionKey(int code) {
    return code >= 112 && code <= 120;
}

} // namespace

std::string KeyNames::name(int code) {
    if (isLetter(code) || isDigit(code)) {
        return std::string(1, static_cast<char>(code));
    }
    if (isFunctionKey(code)) {
        std::string name = "F";
        // 112 gives "F1" and 120 gives "F9".
        name += std::to_string(code - 111);
        return name;
    }
    for (const auto& [keyCode, keyName] : namedKeys) {
        if (keyCode == code) {
            return keyName;
        }
    }
    return "Unknown";
}
