/*
 * Lends database connections to threads: acquire reuses an idle one, makes one while fewer than
 * the size exist, or waits until a lease ends and giveBack returns one.
 */
#include "store/ConnectionPool.h"
#include <algorithm>

ConnectionPool::ConnectionPool(Factory factory, std::size_t size)
    : factory_(std::move(factory)), size_(std::max<std::size_t>(size, 1)) {
    idle_.push_back(factory_(true));
    made_ = 1;
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock guard(lock_);
    returned_.wait(guard, [this] { return !idle_.empty() || made_ < size_; });
    if (!idle_.empty()) {
        std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Claims the place before unlocking, so two threads cannot both take the last one; a failed
    // connect frees it again and wakes a waiter.
    ++made_;
    guard.unlock();
    // Connecting takes long: no other thread waits for it.
    try {
        return Lease(*this, factory_(false));
    } catch (...) {
        guard.lock();
        --made_;
        returned_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<SqlConnection> connection) {
    {
        std::lock_guard guard(lock_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}
