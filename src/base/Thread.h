#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

// A worker whose body is run(). Stopping is cooperative: the owner calls requestStop() and then
// join(); the body polls stopRequested() once per pass.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Neither stops nor waits for a running body: owners request stop and join first.
    virtual ~Thread();
    virtual void run() = 0;

    // False, creating nothing, while the body runs.
    bool start();
    void requestStop();
    bool stopRequested() const;
    // Waits until the body has returned; returns at once when it is not running.
    void join();
    bool isRunning() const;
    // -2 lowest ... 2 highest, clamped. False when the thread is not running. A raise the system
    // refuses for lack of privileges is not a failure: the thread runs on at its old priority.
    bool setPriority(int index);

private:
    void body();

    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> systemId_{0};
};
