#pragma once
#include "platform/InstanceLock.h"

// Free unless the test says another copy holds it.
class HeadlessInstanceLock : public InstanceLock {
public:
    explicit HeadlessInstanceLock(bool takenByAnother = false) : taken_(takenByAnother) {}
    bool acquire(const std::string&) override { return !taken_; }

private:
    bool taken_;
};
