#pragma once
#include "platform/InstanceLock.h"

// An advisory lock (flock) on a file named after the lock in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the temporary folder). The system releases it if the process dies.
class FileInstanceLock : public InstanceLock {
public:
    ~FileInstanceLock() override;
    bool acquire(const std::string& name) override;
    // The lock file that stands for a name.
    static std::string pathFor(const std::string& name);

private:
    int descriptor_ = -1;
};
