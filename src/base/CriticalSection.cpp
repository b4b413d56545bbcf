/*
 * Forwards to the recursive mutex, so each enter() needs its own leave().
 */
#include "base/CriticalSection.h"

void CriticalSection::enter() {
    mutex_.lock();
}
void CriticalSection::leave() {
    mutex_.unlock();
}
