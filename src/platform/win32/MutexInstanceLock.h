#pragma once
#include "platform/InstanceLock.h"

// A named mutex in the session's namespace: each user's session has its own, so two users on
// one machine each run a copy. The system releases it when the process ends, however it ends.
class MutexInstanceLock : public InstanceLock {
public:
    MutexInstanceLock() = default;
    ~MutexInstanceLock() override;
    MutexInstanceLock(const MutexInstanceLock&) = delete;
    MutexInstanceLock& operator=(const MutexInstanceLock&) = delete;
    // When the system makes no mutex at all, the game runs unlocked rather than not at all.
    bool acquire(const std::string& name) override;

private:
    void* mutex_ = nullptr;
};
