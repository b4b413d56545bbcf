/*
 * Decides whether standard output or standard error is the file JOURNAL_STREAM names, by comparing
 * the variable's "device:inode" numbers with those fstat reports for the descriptor.
 */
#include "platform/JournalStream.h"
#include <charconv>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace journalstream {

namespace {

std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 and only the
    // end check rejects it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool connects(StandardStream stream) {
    const char* value = std::getenv("JOURNAL_STREAM");
    struct stat file {};
    const int descriptor = stream == StandardStream::output ? STDOUT_FILENO : STDERR_FILENO;
    return value != nullptr && fstat(descriptor, &file) == 0 &&
           names(value, static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino));
}

bool names(std::string_view value, std::uint64_t device, std::uint64_t inode) {
    const auto colon = value.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    // A half that is no whole number gives nullopt, which equals no number: "8:" does not match
    // even inode 0.
    return wholeNumber(value.substr(0, colon)) == device && wholeNumber(value.substr(colon + 1)) == inode;
}

} // namespace journalstream
