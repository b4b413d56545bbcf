/*
 * Checks how the registry counts references to named resources, and when it loads and destroys
 * them, with a probe type whose constructor and destructor leave records in static containers.
 * Handles take a reference when built from a name, copied or assigned, and give it back when
 * destroyed or reassigned; the tests compare the probe's records with the registry's counts after
 * such steps. The records outlive a single test, so SetUp() empties them before each one.
 */
#include "media/ResourceRegistry.h"
#include "media/ResourceHandle.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A resource that records every load and unload, so the tests see exactly when the registry
// constructs and destroys it.
struct Probe {
    static inline std::map<std::string, int> loads;
    static inline std::vector<std::string> unloads;

    explicit Probe(const std::string& name) : name(name) { ++loads[name]; }
    ~Probe() { unloads.push_back(name); }
    std::string name;
};

using ProbeHandle = ResourceHandle<Probe>;
using ProbeRegistry = ResourceRegistry<Probe>;

// Each test with a fresh registry of probes, the current one while the test runs.
class ResourceRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        Probe::loads.clear();
        Probe::unloads.clear();
    }
    // Runs after the test body has returned, so its local handles are destroyed already, while
    // registry_, a fixture member, still exists. An entry found here means a reference that was
    // not given back.
    void TearDown() override { EXPECT_EQ(ProbeRegistry::instance().size(), 0u); }

private:
    ServiceSlot<ProbeRegistry> registry_{std::make_unique<ProbeRegistry>()};
};

TEST_F(ResourceRegistryTest, HandlesOfOneNameShareOneLoad) {
    ProbeHandle first("menu");
    ProbeHandle second("menu");
    ProbeHandle copy(first);
    EXPECT_EQ(first.resource(), second.resource());
    EXPECT_EQ(first.resource(), copy.resource());
    EXPECT_EQ(Probe::loads["menu"], 1);
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("menu"), 3);
    EXPECT_EQ(first.name(), "menu");
}

TEST_F(ResourceRegistryTest, LastReleaseDestroysAndNextAcquireReloads) {
    {
        ProbeHandle first("logo");
        { ProbeHandle second("logo"); }
        // The inner handle took the count from 1 to 2 and back to 1, so nothing may be destroyed
        // yet.
        EXPECT_TRUE(Probe::unloads.empty());
        EXPECT_EQ(ProbeRegistry::instance().referenceCount("logo"), 1);
    }
    EXPECT_EQ(Probe::unloads, std::vector<std::string>{"logo"});
    EXPECT_FALSE(ProbeRegistry::instance().contains("logo"));

    ProbeHandle again("logo");
    // One load from the block above and one from this handle: the records are cleared between
    // tests, not within one.
    EXPECT_EQ(Probe::loads["logo"], 2);
}

TEST_F(ResourceRegistryTest, ReassigningTheOnlyHoldersNameReloads) {
    ProbeHandle handle("tile");
    // The old name is released before the new one is acquired, even when both are equal. The count
    // goes 1, 0, 1, which destroys the resource and loads it again.
    handle = std::string("tile");
    EXPECT_EQ(Probe::loads["tile"], 2);
    EXPECT_EQ(Probe::unloads, std::vector<std::string>{"tile"});
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("tile"), 1);

    // The handle's own name as the argument: it must survive the release of its entry.
    handle = handle.name();
    EXPECT_EQ(Probe::loads["tile"], 3);
    EXPECT_EQ(handle.resource()->name, "tile");
}

TEST_F(ResourceRegistryTest, ReassigningASharedNameKeepsTheResource) {
    ProbeHandle handle("tile");
    ProbeHandle other("tile");
    // The same release and acquire as for a single holder, but the count goes 2, 1, 2: the other
    // handle keeps it from reaching zero, so nothing is reloaded.
    handle = std::string("tile");
    EXPECT_EQ(Probe::loads["tile"], 1);
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("tile"), 2);
}

TEST_F(ResourceRegistryTest, AssigningAnotherNameReleasesTheOldOne) {
    ProbeHandle handle("a");
    handle = std::string("b");
    EXPECT_EQ(Probe::unloads, std::vector<std::string>{"a"});
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("b"), 1);
}

TEST_F(ResourceRegistryTest, NamesDifferingInCaseAreDifferentEntries) {
    ProbeHandle lower("menu");
    ProbeHandle upper("Menu");
    EXPECT_NE(lower.resource(), upper.resource());
    EXPECT_EQ(Probe::loads["menu"], 1);
    EXPECT_EQ(Probe::loads["Menu"], 1);
    EXPECT_EQ(ProbeRegistry::instance().size(), 2u);
}

TEST_F(ResourceRegistryTest, NamesAreStoredExactlyAsRequested) {
    ProbeHandle plain("menu");
    ProbeHandle withExtension("menu.anm");
    ProbeHandle spaced("menu ");
    // Neither the extension nor the trailing space is stripped, or two of these names would fall
    // together.
    EXPECT_EQ(ProbeRegistry::instance().size(), 3u);
    EXPECT_EQ(withExtension.resource()->name, "menu.anm");
}

TEST_F(ResourceRegistryTest, HandleAssignmentCountsAndReleases) {
    ProbeHandle a("a");
    ProbeHandle b("b");
    // Overwriting b gives back the last reference to "b" and adds a second one to "a".
    b = a;
    EXPECT_EQ(Probe::unloads, std::vector<std::string>{"b"});
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("a"), 2);

    ProbeHandle empty;
    b = empty;
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.resource(), nullptr);
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("a"), 1);
}

TEST_F(ResourceRegistryTest, SelfAssignmentOfTheOnlyHolderKeepsTheResource) {
    ProbeHandle handle("solo");
    ProbeHandle& alias = handle;
    // Releasing before acquiring would drop the count to zero here and destroy the resource the
    // handle is about to take.
    handle = alias;
    ASSERT_FALSE(handle.empty());
    EXPECT_EQ(handle.resource()->name, "solo");
    EXPECT_TRUE(Probe::unloads.empty());
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("solo"), 1);
}

TEST_F(ResourceRegistryTest, MovedHandleTakesTheReferenceWithoutCounting) {
    ProbeHandle source("moving");
    ProbeHandle target(std::move(source));
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("moving"), 1);
    ProbeHandle other("other");
    // The target gives up its own "other" first; the count of "moving" stays 1 throughout, as the
    // reference changes hands without being added to.
    other = std::move(target);
    EXPECT_EQ(Probe::unloads, std::vector<std::string>{"other"});
    EXPECT_EQ(other.name(), "moving");
    EXPECT_EQ(ProbeRegistry::instance().referenceCount("moving"), 1);
}

TEST_F(ResourceRegistryTest, EmptyHandleHoldsNothing) {
    ProbeHandle handle;
    EXPECT_TRUE(handle.empty());
    EXPECT_EQ(handle.resource(), nullptr);
    EXPECT_EQ(handle.name(), "");
    // Resetting a handle that holds nothing must leave the registry untouched.
    handle.reset();
    EXPECT_EQ(ProbeRegistry::instance().size(), 0u);
}

} // namespace
