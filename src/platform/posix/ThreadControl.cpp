#include "base/ThreadControl.h"
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace threadcontrol {

std::int64_t currentThreadId() {
    return static_cast<std::int64_t>(syscall(SYS_gettid));
}

bool setNiceness(std::int64_t threadId, int niceness) {
    // On Linux a thread id names one thread for PRIO_PROCESS.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), niceness) == 0;
}

} // namespace threadcontrol
