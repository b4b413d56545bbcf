#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// The game's diagnostic log, "gamelog.log" in the log folder (the current folder unless one is
// set). Messages are chained pieces:
//   Logger::error() << "Cant open file " << path << "\r\n";
// Every piece is written and flushed at once under the logger's lock, so the file is complete
// even if the game dies. The logger is created by the first message and ends with a tally.
class Logger {
public:
    // The folder of the logs started from now on, made (owner only) when the log starts.
    static void setFolder(const std::string& folder);
    static Logger& error();
    static Logger& info();
    // Writes "Info:" and the tally, closes the file and deletes the logger; a later message
    // starts a new log.
    static void shutdown();
    // The fixed form of the shell's and the renderer's messages:
    //  File:"path" Line:n   "text"\n
    static void located(Logger& log, std::string_view path, int line, std::string_view text);

    Logger& operator<<(std::string_view text);
    Logger& operator<<(const char* text);
    Logger& operator<<(std::int32_t number);

    std::int32_t errorCount() const;

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Only the logger itself can make the key, so only it creates loggers.
    class ConstructionKey {
        friend class Logger;
        ConstructionKey() = default;
    };
    explicit Logger(ConstructionKey);
    ~Logger();

private:
    static Logger& instance();
    void writePiece(std::string_view piece);
    void writeLocked(std::string_view piece);
    void writeTallyAndClose();

    std::int32_t errors_ = 0;
    std::int32_t warnings_ = 0;
    std::FILE* file_ = nullptr;
    mutable std::mutex lock_;
};
