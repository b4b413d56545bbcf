/*
 * Converts attribute texts to values and back. The integer, point and rectangle readers share
 * readInt, which moves a position forward so that several numbers can be taken from one text.
 * Reals go through the C library, so their decimal point follows the C locale.
 */
#include "io/Values.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace values {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one integer as "%d" does: skips whitespace, takes an optional sign and at least one
// digit. Advances position past what was read; saturates instead of overflowing.
bool readInt(const std::string& text, std::size_t& position, std::int32_t& value) {
    while (position < text.size() && isSpace(text[position])) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
        negative = text[position] == '-';
        ++position;
    }
    // A failure leaves value untouched, though the position may already be past spaces and a sign.
    if (position >= text.size() || !isDigit(text[position])) {
        return false;
    }
    // 2147483648, the magnitude of INT32_MIN and one more than INT32_MAX.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; position < text.size() && isDigit(text[position]); ++position) {
        // Digits after the limit is reached are passed over but not added, so the magnitude stays
        // far inside 64 bits. For "99999999999" it stops at 9999999999 after ten digits, and the
        // result is 2147483647.
        if (magnitude < limit) {
            magnitude = magnitude * 10 + (text[position] - '0');
        }
    }
    const std::int64_t signedValue = negative ? -std::min(magnitude, limit) : std::min(magnitude, limit - 1);
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

// Stores integers into fields in order until one fails to read.
template <std::size_t N> bool readInts(const std::string& text, std::int32_t* const (&fields)[N]) {
    std::size_t position = 0;
    for (std::int32_t* field : fields) {
        // Only whitespace may separate numbers: "3 4" fills two fields, while "3,4" stores 3,
        // stops at the comma and leaves the second field as it was.
        if (!readInt(text, position, *field)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int32_t toInt(const std::string& text) {
    std::size_t position = 0;
    std::int32_t value = 0;
    return readInt(text, position, value) ? value : 0;
}

float toReal(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // Converting a finite double beyond the float range is undefined, so 1e39 is turned into
    // infinity by hand. Infinities and NaN skip this branch and convert directly.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        return value > 0 ? infinity : -infinity;
    }
    return static_cast<float>(value);
}

bool toBool(const std::string& text) {
    return text == "TRUE" || text == "true" || text == "1";
}

char toChar(const std::string& text) {
    return text.empty() ? '\0' : text.front();
}

bool toRect(const std::string& text, Rect& rect) {
    return readInts(text, {&rect.x, &rect.y, &rect.width, &rect.height});
}

bool toPoint(const std::string& text, Point& point) {
    return readInts(text, {&point.x, &point.y});
}

std::string fromInt(std::int32_t value) {
    return std::to_string(value);
}

std::string fromReal(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string fromBool(bool value) {
    return value ? "TRUE" : "FALSE";
}

} // namespace values
