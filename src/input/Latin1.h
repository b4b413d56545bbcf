#pragma once
#include <string>
#include <string_view>

// The game's characters are the bytes of ISO 8859-1 (Latin-1): its fonts, the hiscore files and
// the exchange with the server all hold them as they are.
class Latin1 {
public:
    // The printable characters of a UTF-8 text that Latin-1 holds (32 .. 126 and 160 .. 255), as
    // their bytes. Control characters, characters beyond Latin-1 and malformed bytes are left out.
    static std::string fromUtf8(std::string_view utf8);
};
