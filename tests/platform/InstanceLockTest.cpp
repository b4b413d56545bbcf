#include "platform/posix/FileInstanceLock.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

TEST(FileInstanceLock, OnlyOneHolderUntilItIsReleased) {
    const std::string name =
        "Gridbloom test lock " + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    auto first = std::make_unique<FileInstanceLock>();
    ASSERT_TRUE(first->acquire(name));
    FileInstanceLock second;
    EXPECT_FALSE(second.acquire(name));
    first.reset();
    EXPECT_TRUE(second.acquire(name));
    std::remove(FileInstanceLock::pathFor(name).c_str());
}
