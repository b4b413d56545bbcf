#include "platform/win32/MutexInstanceLock.h"
#include "platform/win32/WideText.h"
#include <windows.h>

MutexInstanceLock::~MutexInstanceLock() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

bool MutexInstanceLock::acquire(const std::string& name) {
    if (mutex_ != nullptr) {
        return true;
    }
    HANDLE mutex = CreateMutexW(nullptr, FALSE, widetext::widen(name).c_str());
    if (mutex == nullptr) {
        return true;
    }
    // Whoever made the mutex first holds the lock for as long as its handle stays open.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    return true;
}
