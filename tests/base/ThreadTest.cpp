/*
 * Exercises starting, stopping, joining and restarting threads, then mutual exclusion with a
 * CriticalSection. Worker idles until a stop is requested or returns at once, and its pass count
 * tells how often a body really ran.
 */
#include "base/Thread.h"
#include "base/CriticalSection.h"
#include <chrono>
#include <gtest/gtest.h>

namespace {

// Runs until told to stop, or returns at once when asked to.
class Worker : public Thread {
public:
    explicit Worker(bool returnAtOnce = false) : returnAtOnce_(returnAtOnce) {}
    // Stops and joins here, while the members that run() uses still exist; a base class destructor
    // would come too late for them.
    ~Worker() override {
        requestStop();
        join();
    }
    void run() override {
        // Counted before the stop flag is looked at, so a stop requested early still leaves a
        // count of 1.
        ++passes;
        while (!returnAtOnce_ && !stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::atomic<int> passes{0};

private:
    bool returnAtOnce_;
};

} // namespace

TEST(Thread, SecondStartWhileRunningFails) {
    Worker worker;
    EXPECT_TRUE(worker.start());
    EXPECT_FALSE(worker.start());
    worker.requestStop();
    worker.join();
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(worker.passes, 1);
}

TEST(Thread, JoinWithoutStartReturnsAndPriorityNeedsARunningThread) {
    Worker worker;
    worker.join();
    EXPECT_FALSE(worker.setPriority(0));
}

TEST(Thread, BodyThatReturnsByItselfCanBeStartedAgain) {
    Worker worker(true);
    ASSERT_TRUE(worker.start());
    worker.join();
    EXPECT_FALSE(worker.isRunning());
    // Joining a thread that has already been joined returns at once.
    worker.join();
    ASSERT_TRUE(worker.start());
    worker.join();
    EXPECT_EQ(worker.passes, 2);
}

TEST(Thread, PriorityIsClampedAndAcceptedWhileRunning) {
    Worker worker;
    ASSERT_TRUE(worker.start());
    for (int index : {-7, -2, -1, 0, 1, 2, 5}) {
        EXPECT_TRUE(worker.setPriority(index)) << index;
    }
}

TEST(CriticalSection, GuardExcludesOtherThreadsAndLeavesOnException) {
    CriticalSection section;
    int counter = 0;
    class Adder : public Thread {
    public:
        Adder(CriticalSection& s, int& c) : section_(s), counter_(c) {}
        void run() override {
            for (int i = 0; i < 10000; ++i) {
                // Held for one increment and released at the end of each pass. The plain int
                // depends on it: lost updates would leave less than 20000.
                CriticalSection::Guard guard(section_);
                ++counter_;
            }
        }

    private:
        CriticalSection& section_;
        int& counter_;
    };
    Adder first(section, counter);
    Adder second(section, counter);
    first.start();
    second.start();
    first.join();
    second.join();
    EXPECT_EQ(counter, 20000);

    try {
        CriticalSection::Guard guard(section);
        // Unwinding destroys the guard. If the section stayed held, the third thread would block
        // and its join would not return.
        throw 1;
    } catch (int) {
    }
    Adder third(section, counter);
    third.start();
    third.join();
    EXPECT_EQ(counter, 30000);
}
