#include "platform/HeapTrim.h"
#include <malloc.h>

namespace heaptrim {

void returnFreePages() {
    // The C library's heap gives its unused pages back to the system.
    _heapmin();
}

} // namespace heaptrim
