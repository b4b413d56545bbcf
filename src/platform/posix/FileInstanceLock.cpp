#include "platform/posix/FileInstanceLock.h"
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// A lock name may hold characters a file name cannot; keep letters, digits, '.', '-', '_'.
std::string FileInstanceLock::pathFor(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = (runtime && *runtime) ? runtime : "/tmp";
    return folder + "/" + safe + ".lock";
}

FileInstanceLock::~FileInstanceLock() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

bool FileInstanceLock::acquire(const std::string& name) {
    if (descriptor_ >= 0) {
        return true;
    }
    const int descriptor = open(pathFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
