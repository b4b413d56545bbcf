/*
 * Runs run() on a std::thread of its own: start() launches body(), which notes its system id,
 * calls run() and clears running_ last. The owner reads these atomics to decide whether to start,
 * wait or change the priority.
 */
#include "base/Thread.h"
#include "base/ThreadControl.h"
#include <algorithm>
#include <array>

Thread::~Thread() {
    if (!thread_.joinable()) {
        return;
    }
    if (running_) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

bool Thread::start() {
    if (running_) {
        return false;
    }
    if (thread_.joinable()) {
        // A finished std::thread stays joinable until joined, and assigning over a joinable one
        // ends the process.
        thread_.join();
    }
    // Set before the thread exists, so a very short body cannot have its false overwritten by this
    // true.
    running_ = true;
    systemId_ = 0;
    thread_ = std::thread(&Thread::body, this);
    return true;
}

void Thread::body() {
    systemId_ = threadcontrol::currentThreadId();
    run();
    running_ = false;
}

void Thread::requestStop() {
    stopRequested_ = true;
}
bool Thread::stopRequested() const {
    return stopRequested_;
}

void Thread::join() {
    // A body that called join() on itself would otherwise wait for its own end.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

bool Thread::isRunning() const {
    return running_;
}

bool Thread::setPriority(int index) {
    if (!running_) {
        return false;
    }
    // Id 0 means body() has not stored it yet; testing running_ as well ends the wait if the body
    // has already finished.
    while (systemId_ == 0 && running_) {
        std::this_thread::yield();
    }
    static constexpr std::array<int, 5> niceness = {10, 5, 0, -5, -10};
    const int level = std::clamp(index, -2, 2);
    threadcontrol::setNiceness(systemId_, niceness[static_cast<std::size_t>(level + 2)]);
    return true;
}
