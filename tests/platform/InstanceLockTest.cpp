#include "platform/posix/FileInstanceLock.h"
#include "support/ScratchFolder.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

TEST(FileInstanceLock, OnlyOneHolderUntilItIsReleased) {
    // A random name of its own, so a run in another clone at the same time holds another lock.
    const ScratchFolder unique("gridbloom-lock-test");
    const std::string name = unique.path().filename().string();
    auto first = std::make_unique<FileInstanceLock>();
    ASSERT_TRUE(first->acquire(name));
    FileInstanceLock second;
    EXPECT_FALSE(second.acquire(name));
    first.reset();
    EXPECT_TRUE(second.acquire(name));
    std::remove(FileInstanceLock::pathFor(name).c_str());
}
