#pragma once
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

// Makes a folder refuse new files while its files stay writable (Linux): by its permissions, or for root,
// whom permissions do not stop, by the file system's immutable flag.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : folder_(folder) {
        if (geteuid() != 0) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
        } else {
            setImmutable(true);
        }
        std::FILE* probe = std::fopen((folder + "/probe").c_str(), "wb");
        locked_ = probe == nullptr;
        if (probe != nullptr) {
            std::fclose(probe);
            std::filesystem::remove(folder + "/probe");
        }
    }
    ~FolderLock() {
        setImmutable(false);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    bool locked() const { return locked_; }

private:
    void setImmutable(bool on) const {
        const int descriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (descriptor < 0) {
            return;
        }
        int flags = 0;
        if (ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ioctl(descriptor, FS_IOC_SETFLAGS, &flags);
        }
        ::close(descriptor);
    }

    std::string folder_;
    bool locked_ = false;
};
