/*
 * Formats log lines and writes them to one shared stream. request, line and message each build
 * their text and pass it to write, which adds the journal prefix and is the one place that takes
 * the lock. decodedPath serves routing too, and its result may hold any byte, so it has to pass
 * through escaped before it is logged.
 */
#include "http/RequestLog.h"
#include <ctime>

namespace {

// Runs before write takes the lock, hence the reentrant gmtime_r. Lines of different threads may
// therefore appear slightly out of time order.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return stamp;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string RequestLog::escaped(std::string_view text) {
    std::string result;
    for (const char c : text) {
        // A plain char may be negative from 0x80 up, which would break both the range test and the
        // digit index. A newline becomes "\x0a"; escaping the backslash keeps a client's literal
        // "\x0a" distinct from it.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '\\') {
            constexpr char digits[] = "0123456789abcdef";
            result += {'\\', 'x', digits[byte >> 4], digits[byte & 0xf]};
        } else {
            result += c;
        }
    }
    return result;
}

std::string RequestLog::decodedPath(std::string_view target) {
    const std::string_view path = target.substr(0, target.find('?'));
    std::string result;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Both digits must lie inside the path: in "/a%4" the "%" stays as it is. Decoding is a
        // single pass, so "%2541" gives "%41", not "A".
        const int high = path[i] == '%' && i + 2 < path.size() ? hexValue(path[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(path[i + 2]) : -1;
        if (low >= 0) {
            result += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            result += path[i];
        }
    }
    return result;
}

void RequestLog::request(std::string_view address, std::string_view method, std::string_view path, int status,
                         std::string_view summary, Priority priority) {
    write(priority, timestamp() + ' ' + escaped(address) + ' ' + escaped(method) + ' ' + escaped(path) + ' ' +
                        std::to_string(status) + ' ' + std::string(summary));
}

void RequestLog::line(std::string_view text, Priority priority) {
    // Only the first line of a text with several gets the time.
    write(priority, timestamp() + ' ' + std::string(text));
}

void RequestLog::message(std::string_view text, Priority priority) {
    write(priority, text);
}

void RequestLog::write(Priority priority, std::string_view text) {
    // Every line the text holds (a database's message may hold several) says the priority.
    const std::string prefix =
        journal_ ? '<' + std::to_string(static_cast<int>(priority)) + '>' : std::string();
    std::string lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines += prefix;
        // On the last line end is npos, and substr cuts the oversized count to what is left. With
        // the journal on, a warning "a\nb" becomes "<4>a" and "<4>b".
        lines += text.substr(start, end - start);
        if (end == std::string_view::npos) {
            break;
        }
        lines += '\n';
        start = end + 1;
    }
    // The text is complete by now, so the lock covers just the output and the lines of one call
    // stay together.
    std::lock_guard guard(lock_);
    out_ << lines << std::endl;
}
