#pragma once
#include "base/Point.h"
#include "base/Rect.h"
#include <cstdint>
#include <string>

// The value kinds of attribute texts: how a text is read into a member and written back.
// A text that does not parse is no error; it reads as 0 or false, or leaves fields unchanged.
// Text and resource names are used verbatim and need no conversion.
namespace values {

// atoi rules: leading whitespace, an optional sign, the decimal digits up to the first other
// character; no digits give 0. A number beyond 32 bits saturates to INT32_MIN or INT32_MAX.
std::int32_t toInt(const std::string& text);
// strtod rules narrowed to float; no number gives 0. A finite number beyond the float range
// becomes an infinity of its sign, as rounding to the nearest float would give.
float toReal(const std::string& text);
// True exactly for "TRUE", "true" and "1".
bool toBool(const std::string& text);
// The first byte; an empty text gives the zero byte.
char toChar(const std::string& text);
// "%d %d %d %d" into x, y, width, height. Fields read before a failure are stored; true only
// when all four were read.
bool toRect(const std::string& text, Rect& rect);
// "%d %d" into x, y, with the same partial rule.
bool toPoint(const std::string& text, Point& point);

std::string fromInt(std::int32_t value);
// "%g": six significant digits.
std::string fromReal(float value);
std::string fromBool(bool value);

} // namespace values
