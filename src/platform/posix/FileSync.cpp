#include "platform/FileSync.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace filesync {

bool toDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
    int result = 0;
    do {
        result = fsync(fileno(file));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool folderToDisk(const std::string& folder) {
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    int result = 0;
    do {
        result = fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    ::close(descriptor);
    return result == 0;
}

bool replace(const std::string& from, const std::string& to) {
    // rename(2) replaces the name in one step: a reader sees the old file or the new one.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::FILE* createNew(const std::string& path) {
    return std::fopen(path.c_str(), "wbx");
}

std::optional<std::string> whyNoFileCanBeSaved(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path existing = folder;
    while (!fs::exists(existing, error) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (!fs::is_directory(existing, error)) {
        return existing.string() + ": " + std::strerror(ENOTDIR);
    }
    // Entries are made in a folder one may write and search.
    if (access(existing.c_str(), W_OK | X_OK) == 0) {
        return std::nullopt;
    }
    return existing.string() + ": " + std::strerror(errno);
}

std::FILE* openOwnerOnly(const std::string& path) {
    // Made with the mode it keeps, so nobody else can open it in between.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return nullptr;
    }
    fchmod(descriptor, S_IRUSR | S_IWUSR);
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

} // namespace filesync
