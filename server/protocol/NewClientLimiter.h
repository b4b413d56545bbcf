#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// How many new identities one client address may be given in an hour (0: no limit), so a client
// cannot fill the store with clients. Addresses count in groups (ClientAddress::group), since one
// home holds a whole IPv6 /64. Counts in memory, per server instance.
class NewClientLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit NewClientLimiter(std::size_t perHour) : perHour_(perHour) {}

    // True, and counted, when the address may get another identity at that moment.
    bool allow(const std::string& address, Clock::time_point now);

private:
    void forgetOld(Clock::time_point now);

    std::size_t perHour_;
    std::mutex lock_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> given_;
    std::size_t sinceSweep_ = 0;
};
