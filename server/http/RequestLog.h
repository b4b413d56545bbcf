#pragma once
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

// The server's log on standard output: one line per request, "TIME ADDRESS METHOD PATH STATUS
// SUMMARY", and lines of its own. Text from the request is escaped, so a client can write neither
// lines nor fields of its own: only the summary, the server's own text, holds spaces. Safe from
// any thread.
class RequestLog {
public:
    explicit RequestLog(std::ostream& out) : out_(out) {}

    void request(std::string_view address, std::string_view method, std::string_view path, int status,
                 std::string_view summary);
    void line(std::string_view text);

    // Control characters, the space, bytes from 0x7f up and the backslash become "\xNN".
    static std::string escaped(std::string_view text);
    // "%XX" decoded; a "%" without two hexadecimal digits stays as it is.
    static std::string decodedPath(std::string_view target);

private:
    std::mutex lock_;
    std::ostream& out_;
};
