#include "platform/posix/FileInstanceLock.h"
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A lock name may hold characters a file name cannot; keep letters, digits, '.', '-', '_'.
std::string fileNameFor(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe + ".lock";
}

// The folder exists (made owner-only when missing), is a folder, and belongs to this user.
bool isOwnFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), error);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid();
}

} // namespace

FileInstanceLock::FileInstanceLock(std::string privateFolder) : privateFolder_(std::move(privateFolder)) {}

FileInstanceLock::~FileInstanceLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

std::string FileInstanceLock::pathFor(const std::string& name) const {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        return std::string(runtime) + "/" + fileNameFor(name);
    }
    if (privateFolder_.empty() || !isOwnFolder(privateFolder_)) {
        return {};
    }
    return privateFolder_ + "/" + fileNameFor(name);
}

bool FileInstanceLock::acquire(const std::string& name) {
    if (descriptor_ >= 0) {
        return true;
    }
    const std::string path = pathFor(name);
    const int descriptor =
        path.empty() ? -1 : open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        // Without a lock file the single-instance rule cannot be kept; running beats refusing.
        return true;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}
