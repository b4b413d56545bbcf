/*
 * Changes thread priorities by id: currentThreadId() yields the id that setNiceness() later opens,
 * so one thread can adjust another.
 */
#include "base/ThreadControl.h"
#include <windows.h>

namespace threadcontrol {

namespace {

// Niceness -20 .. 19 to the scheduler's priority levels.
int priorityOf(int niceness) {
    // For example, -10 gives the highest level, -9 to -1 above normal, 1 to 9 below normal, and 10
    // upwards the lowest.
    if (niceness <= -10) {
        return THREAD_PRIORITY_HIGHEST;
    }
    if (niceness < 0) {
        return THREAD_PRIORITY_ABOVE_NORMAL;
    }
    if (niceness == 0) {
        return THREAD_PRIORITY_NORMAL;
    }
    return niceness < 10 ? THREAD_PRIORITY_BELOW_NORMAL : THREAD_PRIORITY_LOWEST;
}

} // namespace

std::int64_t currentThreadId() {
    return static_cast<std::int64_t>(GetCurrentThreadId());
}

bool setNiceness(std::int64_t threadId, int niceness) {
    HANDLE thread = OpenThread(THREAD_SET_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(threadId));
    if (thread == nullptr) {
        return false;
    }
    const bool set = SetThreadPriority(thread, priorityOf(niceness)) != 0;
    CloseHandle(thread);
    return set;
}

} // namespace threadcontrol
