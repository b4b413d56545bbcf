#pragma once
#include "base/ServiceSlot.h"
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The table of one kind of shared resource, keyed by the name exactly as it was
// requested (case-sensitive, ordered byte by byte). A resource is built by its constructor from
// the name, which loads it; a load that fails leaves an empty resource that is shared like any
// other. Each entry lives while at least one handle counts for it. Only handles call acquire and
// release; the inspection calls are for tests and diagnostics.
template <typename Resource> class ResourceRegistry {
public:
    struct Entry {
        explicit Entry(const std::string& entryName) : name(entryName), resource(entryName) {}
        const std::string name;
        Resource resource;
        std::int32_t count = 0;
    };

    ResourceRegistry() = default;
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // The table of the running set of services; throws std::logic_error when there is none. The
    // set outlives every handle that counts in it.
    static ResourceRegistry& instance() {
        return ServiceSlot<ResourceRegistry>::required("no resource registry is current");
    }

    // The entry for the name, loaded on first request; counts one more reference.
    Entry& acquire(const std::string& name) {
        auto found = entries_.find(name);
        if (found == entries_.end()) {
            found = entries_.emplace(name, std::make_unique<Entry>(name)).first;
        }
        Entry& entry = *found->second;
        ++entry.count;
        return entry;
    }

    // Counts one reference less; the last one destroys the resource and forgets the name.
    void release(Entry& entry) {
        if (--entry.count > 0) {
            return;
        }
        // Erasing destroys the entry, so the key must not be a reference into it.
        const std::string name = entry.name;
        entries_.erase(name);
    }

    std::size_t size() const { return entries_.size(); }
    bool contains(const std::string& name) const { return entries_.contains(name); }
    // References held for the name; 0 when it is not loaded.
    std::int32_t referenceCount(const std::string& name) const {
        const auto found = entries_.find(name);
        return found == entries_.end() ? 0 : found->second->count;
    }

private:
    // std::less<std::string> compares through char_traits<char>, which orders the bytes as
    // unsigned values: the plain byte-wise order.
    std::map<std::string, std::unique_ptr<Entry>> entries_;
};
