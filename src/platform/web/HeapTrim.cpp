#include "platform/HeapTrim.h"

// The browser's memory only grows: a page cannot hand any back.
namespace heaptrim {

void returnFreePages() {}

} // namespace heaptrim
