#pragma once
#include "platform/InstanceLock.h"

// In a browser each tab is a game of its own: the lock is always free.
class TabInstanceLock : public InstanceLock {
public:
    bool acquire(const std::string&) override { return true; }
};
