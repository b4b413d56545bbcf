#pragma once
#include <mutex>

// A lock shared between the main thread and one worker.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    virtual void enter();
    virtual void leave();
    virtual ~CriticalSection() = default;

    // Holds the lock for its own lifetime, also when an exception passes.
    class Guard {
    public:
        explicit Guard(CriticalSection& section) : section_(section) { section_.enter(); }
        ~Guard() { section_.leave(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CriticalSection& section_;
    };

private:
    // Recursive: a worker's own calls may take the lock it already holds.
    std::recursive_mutex mutex_;
};
