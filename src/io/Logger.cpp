#include "io/Logger.h"
#include "base/ServiceSlot.h"
#include "base/Utf8Path.h"
#include "platform/FileSync.h"
#include <array>
#include <filesystem>
#include <system_error>

namespace {

std::FILE* openLog(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path logFolder = utf8Path(folder);
    if (!folder.empty() && !std::filesystem::is_directory(logFolder, error)) {
        std::filesystem::create_directories(logFolder, error);
        std::filesystem::permissions(logFolder, std::filesystem::perms::owner_all, error);
    }
    const std::filesystem::path path = folder.empty() ? "gamelog.log" : logFolder / "gamelog.log";
    // Binary: the messages carry their own line ends, which a text-mode file would change. The
    // log names the player's folders and files: it is the player's alone.
    return filesync::openOwnerOnly(utf8Text(path));
}

// A text ends at its first zero byte, as the C strings it was written for did.
std::string_view upToZero(std::string_view text) {
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    return text.substr(0, text.find('\0'));
}

} // namespace

Logger::Logger(std::optional<std::string> folder) : folder_(std::move(folder)) {}

Logger::~Logger() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// A program without a set of services (a tool) logs to a log that never has a file.
Logger& Logger::current() {
    if (Logger* logger = ServiceSlot<Logger>::current()) {
        return *logger;
    }
    static Logger nowhere(std::nullopt);
    return nowhere;
}

Logger& Logger::error() {
    Logger& logger = current();
    std::lock_guard guard(logger.lock_);
    logger.writeLocked("Error:");
    ++logger.errors_;
    return logger;
}

Logger& Logger::info() {
    Logger& logger = current();
    logger.writePiece("Info:");
    return logger;
}

void Logger::end() {
    std::lock_guard guard(lock_);
    writeLocked("Info:");
    std::array<char, 64> tally{};
    const int length =
        std::snprintf(tally.data(), tally.size(), "Errors:%d   Warnings:%d   ", errors_, warnings_);
    writeLocked(std::string_view(tally.data(), static_cast<std::size_t>(length)));
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void Logger::located(Logger& log, std::string_view path, int line, std::string_view text) {
    log << " File:\"" << path << "\" Line:" << line << "   \"" << text << "\"\n";
}

Logger& Logger::operator<<(std::string_view text) {
    writePiece(upToZero(text));
    return *this;
}

Logger& Logger::operator<<(const char* text) {
    if (text != nullptr) {
        writePiece(text);
    }
    return *this;
}

Logger& Logger::operator<<(std::int32_t number) {
    // The longest number, -2147483648, needs 11 characters and the closing zero.
    std::array<char, 16> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%d", number);
    writePiece(std::string_view(digits.data(), static_cast<std::size_t>(length)));
    return *this;
}

std::int32_t Logger::errorCount() const {
    std::lock_guard guard(lock_);
    return errors_;
}

void Logger::writePiece(std::string_view piece) {
    std::lock_guard guard(lock_);
    writeLocked(piece);
}

// Write and flush errors are ignored: the log must never stop the game.
void Logger::writeLocked(std::string_view piece) {
    openOnFirstWrite();
    if (file_ != nullptr) {
        std::fwrite(piece.data(), 1, piece.size(), file_);
        std::fflush(file_);
    }
}

// Each run replaces the previous run's file at its first message; a log that has ended stays
// closed.
void Logger::openOnFirstWrite() {
    if (!opened_) {
        opened_ = true;
        if (folder_) {
            file_ = openLog(*folder_);
        }
    }
}
