/*
 * Counts open connections under one lock; admit() takes a place and the ticket's destructor
 * returns it through release().
 */
#include "ConnectionLimiter.h"

std::unique_ptr<ConnectionLimiter::Ticket> ConnectionLimiter::admit(const std::string& address, bool exempt) {
    std::lock_guard guard(lock_);
    if (open_ >= total_) {
        return nullptr;
    }
    // The empty key tells release() that no per-address count was taken.
    const std::string key = exempt ? std::string() : address;
    if (!exempt) {
        std::size_t& count = byAddress_[key];
        if (count >= perAddress_) {
            return nullptr;
        }
        ++count;
    }
    ++open_;
    return std::make_unique<Ticket>(*this, key);
}

void ConnectionLimiter::release(const std::string& address) {
    std::lock_guard guard(lock_);
    --open_;
    if (address.empty()) {
        return;
    }
    const auto it = byAddress_.find(address);
    // Dropping zero counts keeps the map from growing with every address seen.
    if (it != byAddress_.end() && --it->second == 0) {
        byAddress_.erase(it);
    }
}
