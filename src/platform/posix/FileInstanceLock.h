#pragma once
#include "platform/InstanceLock.h"
#include <string>

// An advisory lock (flock) on a file named after the lock in the user's runtime folder
// ($XDG_RUNTIME_DIR), or, without one, in the user's own private folder given. Each user has
// his own lock, so two users on one machine each run a copy. The system releases it if the
// process dies.
class FileInstanceLock : public InstanceLock {
public:
    explicit FileInstanceLock(std::string privateFolder);
    ~FileInstanceLock() override;
    // Without a folder the lock can be kept in (a private folder owned by another user is not
    // used), the game runs unlocked rather than not at all.
    bool acquire(const std::string& name) override;
    // The lock file that stands for a name; empty when there is no folder to keep it in.
    std::string pathFor(const std::string& name) const;

private:
    std::string privateFolder_;
    int descriptor_ = -1;
};
