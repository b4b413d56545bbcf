#include "input/Latin1.h"
#include <cstdint>

namespace {

bool printable(std::uint32_t code) {
    return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff);
}

bool continuation(std::uint8_t byte) {
    return (byte & 0xc0) == 0x80;
}

} // namespace

std::string Latin1::fromUtf8(std::string_view utf8) {
    // Latin-1 is the first 256 code points: ASCII is one byte of UTF-8, the rest the two bytes led
    // by 0xc2 or 0xc3. Every other byte, whether it leads a longer character, follows one or
    // is malformed, is passed over on its own.
    std::string latin1;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto lead = static_cast<std::uint8_t>(utf8[at]);
        std::uint32_t code = lead;
        if (lead >= 0x80) {
            const bool latin1Pair = (lead == 0xc2 || lead == 0xc3) && at + 1 < utf8.size() &&
                                    continuation(static_cast<std::uint8_t>(utf8[at + 1]));
            if (!latin1Pair) {
                continue;
            }
            ++at;
            code = ((lead & 0x1fu) << 6) | (static_cast<std::uint8_t>(utf8[at]) & 0x3fu);
        }
        if (printable(code)) {
            latin1 += static_cast<char>(code);
        }
    }
    return latin1;
}
