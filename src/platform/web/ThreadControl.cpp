#include "base/ThreadControl.h"

// The browser build runs on the page's one thread and starts no other.
namespace threadcontrol {

std::int64_t currentThreadId() {
    return 1;
}

bool setNiceness(std::int64_t, int) {
    return false;
}

} // namespace threadcontrol
