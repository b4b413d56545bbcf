#pragma once
#include "media/ResourceRegistry.h"
#include <string>
#include <utility>

// One counted reference to a shared resource of the registry of its kind, or nothing. Copies
// count as references of their own. Reassigning a name releases the old resource before the new
// one is acquired, so a handle that alone holds a name and is given that name again reloads it.
template <typename Resource> class ResourceHandle {
public:
    using Registry = ResourceRegistry<Resource>;
    using Entry = typename Registry::Entry;

    ResourceHandle() = default;
    explicit ResourceHandle(const std::string& name) : entry_(&Registry::instance().acquire(name)) {}
    ResourceHandle(const ResourceHandle& other) : entry_(other.entry_) {
        if (entry_ != nullptr) {
            ++entry_->count;
        }
    }
    ResourceHandle(ResourceHandle&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
    ~ResourceHandle() { reset(); }

    ResourceHandle& operator=(const ResourceHandle& other) {
        // Count the new reference first: releasing first would destroy a resource that this
        // handle alone held when it is assigned from itself or from a copy of itself.
        Entry* const shared = other.entry_;
        if (shared != nullptr) {
            ++shared->count;
        }
        reset();
        entry_ = shared;
        return *this;
    }
    ResourceHandle& operator=(ResourceHandle&& other) noexcept {
        if (this != &other) {
            reset();
            entry_ = std::exchange(other.entry_, nullptr);
        }
        return *this;
    }
    // Taken by value: the name may belong to the entry that the release destroys.
    ResourceHandle& operator=(std::string name) {
        reset();
        entry_ = &Registry::instance().acquire(name);
        return *this;
    }

    // Releases the reference; the handle is empty afterwards.
    void reset() {
        if (entry_ != nullptr) {
            Registry::instance().release(*std::exchange(entry_, nullptr));
        }
    }

    bool empty() const { return entry_ == nullptr; }
    // The shared resource, or none when the handle is empty.
    Resource* resource() const { return entry_ == nullptr ? nullptr : &entry_->resource; }
    // The registered name; empty when the handle is empty.
    const std::string& name() const {
        static const std::string none;
        return entry_ == nullptr ? none : entry_->name;
    }

private:
    Entry* entry_ = nullptr;
};
