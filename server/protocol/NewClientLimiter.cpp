/*
 * Limits new identities with a sliding one-hour window. Each address group holds the times of its
 * allowed calls, and another is allowed while fewer than the limit remain once expired ones are
 * dropped. One mutex guards both the table and the sweep counter.
 */
#include "protocol/NewClientLimiter.h"
#include "protocol/ClientAddress.h"

namespace {

constexpr auto window = std::chrono::hours(1);
// Addresses whose hour has passed are dropped after this many new identities.
constexpr std::size_t sweepEvery = 4096;

void dropBefore(std::deque<NewClientLimiter::Clock::time_point>& times,
                NewClientLimiter::Clock::time_point now) {
    while (!times.empty() && now - times.front() >= window) {
        times.pop_front();
    }
}

} // namespace

bool NewClientLimiter::allow(const std::string& address, Clock::time_point now) {
    if (perHour_ == 0) {
        return true;
    }
    std::lock_guard guard(lock_);
    forgetOld(now);
    auto& times = given_[ClientAddress::group(address)];
    dropBefore(times, now);
    // A refused call adds no time, so trying again does not prolong the wait.
    if (times.size() >= perHour_) {
        return false;
    }
    times.push_back(now);
    return true;
}

void NewClientLimiter::forgetOld(Clock::time_point now) {
    if (++sinceSweep_ < sweepEvery) {
        return;
    }
    sinceSweep_ = 0;
    for (auto it = given_.begin(); it != given_.end();) {
        dropBefore(it->second, now);
        it = it->second.empty() ? given_.erase(it) : std::next(it);
    }
}
