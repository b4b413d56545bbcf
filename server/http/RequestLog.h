#pragma once
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

// The server's log on standard output: one line per request, "TIME ADDRESS METHOD PATH STATUS
// SUMMARY", and lines of its own. Text from the request is escaped, so a client can write neither
// lines nor fields of its own: only the summary, the server's own text, holds spaces. Safe from
// any thread. On a stream of the system's journal each line begins with its priority, "<3>" for
// an error, "<4>" for a warning, "<6>" for information, which the journal takes off and keeps.
class RequestLog {
public:
    enum class Priority { error = 3, warning = 4, info = 6 };

    explicit RequestLog(std::ostream& out, bool journal = false) : out_(out), journal_(journal) {}

    void request(std::string_view address, std::string_view method, std::string_view path, int status,
                 std::string_view summary, Priority priority);
    // A line of the server's own, with the time.
    void line(std::string_view text, Priority priority = Priority::info);
    // A line as it is, without the time: what the server says on standard error.
    void message(std::string_view text, Priority priority);

    // Control characters, the space, bytes from 0x7f up and the backslash become "\xNN".
    static std::string escaped(std::string_view text);
    // "%XX" decoded; a "%" without two hexadecimal digits stays as it is.
    static std::string decodedPath(std::string_view target);

private:
    void write(Priority priority, std::string_view text);

    std::mutex lock_;
    std::ostream& out_;
    const bool journal_;
};
