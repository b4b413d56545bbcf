#pragma once
#include <string>

// A lock by name that only one process of the user can hold at a time.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // Takes the lock; false when another process holds it. Released when this object goes.
    virtual bool acquire(const std::string& name) = 0;
};
