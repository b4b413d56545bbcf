#include "io/Logger.h"
#include "base/Utf8Path.h"
#include "platform/FileSync.h"
#include <array>
#include <filesystem>
#include <system_error>

namespace {

// Guards creation and deletion of the one logger; the messages themselves use the logger's lock.
std::mutex& instanceLock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<Logger>& current() {
    static std::unique_ptr<Logger> logger;
    return logger;
}

std::string& folder() {
    static std::string path;
    return path;
}

std::FILE* openLog() {
    std::error_code error;
    const std::filesystem::path logFolder = utf8Path(folder());
    if (!folder().empty() && !std::filesystem::is_directory(logFolder, error)) {
        std::filesystem::create_directories(logFolder, error);
        std::filesystem::permissions(logFolder, std::filesystem::perms::owner_all, error);
    }
    const std::filesystem::path path = folder().empty() ? "gamelog.log" : logFolder / "gamelog.log";
    // Binary: the messages carry their own line ends, which a text-mode file would change. The
    // log names the player's folders and files: it is the player's alone.
    return filesync::openOwnerOnly(utf8Text(path));
}

// A text ends at its first zero byte, as the C strings it was written for did.
std::string_view upToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

} // namespace

Logger::Logger(ConstructionKey) : file_(openLog()) {}

void Logger::setFolder(const std::string& path) {
    std::lock_guard guard(instanceLock());
    folder() = path;
}

Logger::~Logger() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

Logger& Logger::instance() {
    std::lock_guard guard(instanceLock());
    auto& logger = current();
    if (!logger) {
        logger = std::make_unique<Logger>(ConstructionKey{});
    }
    return *logger;
}

Logger& Logger::error() {
    Logger& logger = instance();
    std::lock_guard guard(logger.lock_);
    logger.writeLocked("Error:");
    ++logger.errors_;
    return logger;
}

Logger& Logger::info() {
    Logger& logger = instance();
    logger.writePiece("Info:");
    return logger;
}

void Logger::shutdown() {
    info().writeTallyAndClose();
    std::lock_guard guard(instanceLock());
    current().reset();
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
    if (file_ != nullptr) {
        std::fwrite(piece.data(), 1, piece.size(), file_);
        std::fflush(file_);
    }
}

void Logger::writeTallyAndClose() {
    std::lock_guard guard(lock_);
    std::array<char, 64> tally{};
    const int length =
        std::snprintf(tally.data(), tally.size(), "Errors:%d   Warnings:%d   ", errors_, warnings_);
    writeLocked(std::string_view(tally.data(), static_cast<std::size_t>(length)));
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
