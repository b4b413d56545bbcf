#include "platform/posix/HangUp.h"
#include <csignal>

namespace {
// raise is safe in a signal handler; the termination request's own handler does the rest.
void terminate(int) {
    std::raise(SIGTERM);
}
} // namespace

namespace hangup {

void endsAsTermination() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction forward {};
    forward.sa_handler = &terminate;
    sigemptyset(&forward.sa_mask);
    forward.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &forward, nullptr);
}

} // namespace hangup
