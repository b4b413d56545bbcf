/*
 * Passes enter and leave to a mutex; callers must pair them.
 */
#include "audio/CriticalSection.h"

void CriticalSection::enter() {
    mutex_.lock();
}
void CriticalSection::leave() {
    mutex_.unlock();
}
