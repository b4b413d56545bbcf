#pragma once
#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

// Owns the object of a process-wide service and, while it does, makes it the one that the
// service's accessor (FileSystem::instance() and its like) finds. The game's Services holds one
// slot for each of its services; a program that runs without them (a tool, the puzzle's own tests)
// fills the few slots it uses. Filled slots nest: when one empties, the object that was current
// before it is current again, so slots of a kind must empty in the reverse order they filled.
template <typename Service> class ServiceSlot {
public:
    ServiceSlot() = default;
    explicit ServiceSlot(std::unique_ptr<Service> object) { fill(std::move(object)); }
    ~ServiceSlot() { empty(); }
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // The object current now, or none. Other threads (the mixer, the hiscore worker) read it too:
    // a slot fills and empties only while they do not use its service.
    static Service* current() { return current_.load(); }
    // The object current now, for a service without which nothing can go on: throws
    // std::logic_error with the message when there is none (a program that never made it).
    static Service& required(const char* missing) {
        if (Service* service = current()) {
            return *service;
        }
        throw std::logic_error(missing);
    }

    // Takes the object and makes it current, after emptying this slot.
    Service& fill(std::unique_ptr<Service> object) {
        empty();
        object_ = std::move(object);
        previous_ = current_.exchange(object_.get());
        return *object_;
    }
    // Makes the object current before this one current again, then destroys this one, so that
    // nothing its destruction calls finds it half destroyed.
    void empty() {
        if (object_) {
            current_.store(previous_);
            object_.reset();
        }
    }
    Service* get() const { return object_.get(); }

private:
    std::unique_ptr<Service> object_;
    Service* previous_ = nullptr;
    static inline std::atomic<Service*> current_{nullptr};
};
