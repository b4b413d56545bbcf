/*
 * Asks glibc to return free heap memory to the system; with other C libraries it does nothing.
 */
#include "platform/HeapTrim.h"
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace heaptrim {

void returnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace heaptrim
