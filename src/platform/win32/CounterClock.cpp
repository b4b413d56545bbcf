/*
 * Wraps the system's performance counter, calendar time and sleep; elapsed seconds are a
 * difference of counter() values divided by frequency().
 */
#include "platform/win32/CounterClock.h"
#include <ctime>
#include <windows.h>

std::int64_t CounterClock::counter() {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

std::int64_t CounterClock::frequency() {
    LARGE_INTEGER value{};
    return QueryPerformanceFrequency(&value) ? value.QuadPart : 0;
}

std::int64_t CounterClock::secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

void CounterClock::sleepMilliseconds(int milliseconds) {
    // A negative wait becomes 0, because -1 as a DWORD would mean sleeping forever.
    Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds));
}
