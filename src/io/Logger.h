#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The game's diagnostic log, "gamelog.log" in the log folder (the current folder when the folder
// is empty). Messages are chained pieces:
//   Logger::error() << "Cant open file " << path << "\r\n";
// Every piece is written and flushed at once under the logger's lock, so the file is complete
// even if the game dies. The file is made (replacing an earlier run's) by the first message and
// ends with a tally. The messages go to the current logger, the one of the running set of
// services; with none, they go nowhere.
class Logger {
public:
    // Nothing is written before the first message; none: a log that never has a file.
    explicit Logger(std::optional<std::string> folder);
    // Closes the file; writes no tally (end does).
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    static Logger& error();
    static Logger& info();
    // The fixed form of the shell's and the renderer's messages:
    //  File:"path" Line:n   "text"\n
    static void located(Logger& log, std::string_view path, int line, std::string_view text);

    // The last thing a log holds: writes "Info:" and the tally (making the file first when
    // nothing was logged) and closes the file. Later messages are not written.
    void end();

    Logger& operator<<(std::string_view text);
    Logger& operator<<(const char* text);
    Logger& operator<<(std::int32_t number);

    std::int32_t errorCount() const;

private:
    static Logger& current();
    void writePiece(std::string_view piece);
    void writeLocked(std::string_view piece);
    void openOnFirstWrite();

    const std::optional<std::string> folder_;
    std::int32_t errors_ = 0;
    std::int32_t warnings_ = 0;
    std::FILE* file_ = nullptr;
    bool opened_ = false;
    mutable std::mutex lock_;
};
