// The browser build's own <stop_token> (cmake/web-include) against what the game relies on:
// run under node by tests/web/run. Prints each failed case and the tally; exits 1 on a failure.
#include <cstdio>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

// Counts a failure and carries on, so one run reports every failed case.
void check(bool condition, const char* what) {
    if (condition) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what);
    }
}

using Callback = std::stop_callback<std::function<void()>>;

// The C++ standard leaves the order of callbacks open; this case demands the order of
// registration.
void callbacksRunOnceInOrder() {
    std::stop_source source;
    std::string order;
    Callback first(source.get_token(), [&] { order += "1"; });
    Callback second(source.get_token(), [&] { order += "2"; });
    check(!source.stop_requested() && source.get_token().stop_possible(), "a new source has not stopped");
    // Only the call that makes the stop returns true. The second returns false and runs nothing
    // again, so the order stays "12" and not "1212".
    check(source.request_stop(), "the first request stops");
    check(!source.request_stop(), "a second request does nothing");
    check(order == "12", "each callback runs once, in the order of registration");
    check(source.get_token().stop_requested(), "its tokens see the stop");
}

void aLateCallbackRunsAtOnce() {
    std::stop_source source;
    source.request_stop();
    bool ran = false;
    Callback late(source.get_token(), [&] { ran = true; });
    check(ran, "a callback registered after the stop runs in its constructor");
}

void aDestroyedCallbackNeverRuns() {
    std::stop_source source;
    bool ran = false;
    // Held by pointer so that the callback can be unregistered before the stop while the source
    // lives on.
    auto gone = std::make_unique<Callback>(source.get_token(), [&] { ran = true; });
    gone.reset();
    source.request_stop();
    check(!ran, "a destroyed callback does not run");
}

// The first callback runs inside request_stop() and unregisters the second before its turn, which
// relies on the order of registration. It then destroys itself while still running, which must not
// wait for its own end.
void aCallbackMayEndOthersAndItself() {
    std::stop_source source;
    std::unique_ptr<Callback> self;
    std::unique_ptr<Callback> other;
    bool otherRan = false;
    self = std::make_unique<Callback>(source.get_token(), [&] {
        other.reset();
        // Comes last, because it destroys the running lambda together with its captures.
        self.reset();
    });
    other = std::make_unique<Callback>(source.get_token(), [&] { otherRan = true; });
    source.request_stop();
    check(!otherRan && !self && !other, "a callback that destroys another and itself during the stop");
}

// Covers both ways to have no shared state: a default token, and a source built with
// std::nostopstate. Registering on such a token neither runs nor keeps the callback.
void tokensWithoutASourceNeverStop() {
    std::stop_token none;
    bool ran = false;
    Callback never(none, [&] { ran = true; });
    check(!none.stop_possible() && !none.stop_requested() && !ran, "a default token never stops");
    std::stop_source empty(std::nostopstate);
    check(!empty.request_stop() && !empty.stop_possible(), "a source without a state never stops");
}

} // namespace

int main() {
    callbacksRunOnceInOrder();
    aLateCallbackRunsAtOnce();
    aDestroyedCallbackNeverRuns();
    aCallbackMayEndOthersAndItself();
    tokensWithoutASourceNeverStop();
    std::printf("stop_token: %d passed, %d failed\n", passed, failed);
    // The exit code carries the result to the calling script.
    return failed == 0 ? 0 : 1;
}
