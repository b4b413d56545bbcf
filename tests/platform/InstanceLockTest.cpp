#include "platform/posix/FileInstanceLock.h"
#include "support/FolderTest.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Each test in a fresh folder; $XDG_RUNTIME_DIR is put back afterwards.
class InstanceLockTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
            runtime_ = runtime;
        }
    }
    void TearDown() override {
        if (runtime_) {
            setenv("XDG_RUNTIME_DIR", runtime_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        FolderTest::TearDown();
    }
    std::string privateFolder(const std::string& name) const { return (folder_ / name).string(); }

    const std::string name_ = "Gridbloom test lock";

private:
    std::optional<std::string> runtime_;
};

} // namespace

TEST_F(InstanceLockTest, OnlyOneHolderUntilItIsReleased) {
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    auto first = std::make_unique<FileInstanceLock>(privateFolder("state"));
    ASSERT_TRUE(first->acquire(name_));
    FileInstanceLock second(privateFolder("state"));
    EXPECT_FALSE(second.acquire(name_));
    EXPECT_EQ(second.pathFor(name_), (folder_ / "Gridbloom_test_lock.lock").string());
    first.reset();
    EXPECT_TRUE(second.acquire(name_));
}

// Without a runtime folder each user keeps the lock in a folder of his own: two users' copies
// do not stop each other, and nobody's lock lives in the shared temporary folder.
TEST_F(InstanceLockTest, WithoutARuntimeFolderEachUserLocksInHisOwnFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    FileInstanceLock ann(privateFolder("ann/state/gridbloom"));
    FileInstanceLock bob(privateFolder("bob/state/gridbloom"));
    ASSERT_TRUE(ann.acquire(name_));
    EXPECT_TRUE(bob.acquire(name_));
    FileInstanceLock annAgain(privateFolder("ann/state/gridbloom"));
    EXPECT_FALSE(annAgain.acquire(name_));
    EXPECT_EQ(std::filesystem::status(privateFolder("ann/state/gridbloom")).permissions(),
              std::filesystem::perms::owner_all);
}

TEST_F(InstanceLockTest, APrivateFolderOwnedBySomeoneElseIsNotUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string foreign = privateFolder("foreign");
    std::filesystem::create_directory(foreign);
    if (chown(foreign.c_str(), getuid() + 1, getgid()) != 0) {
        GTEST_SKIP() << "only a privileged user can give a folder to someone else";
    }
    FileInstanceLock lock(foreign);
    EXPECT_EQ(lock.pathFor(name_), "");
    EXPECT_TRUE(lock.acquire(name_)) << "the game runs unlocked rather than not at all";
    EXPECT_FALSE(std::filesystem::exists(foreign + "/Gridbloom_test_lock.lock"));
}
