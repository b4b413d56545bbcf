#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// Caps on open connections: in total and per client address, so that one address cannot take
// every place. A connection holds its place for as long as it keeps its ticket.
class ConnectionLimiter {
public:
    class Ticket {
    public:
        Ticket(ConnectionLimiter& limiter, std::string address)
            : limiter_(limiter), address_(std::move(address)) {}
        ~Ticket() { limiter_.release(address_); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

    private:
        ConnectionLimiter& limiter_;
        std::string address_;
    };

    ConnectionLimiter(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // A ticket, or none when a cap is reached. An exempt address (a trusted proxy, which speaks for
    // many clients) counts only towards the total.
    std::unique_ptr<Ticket> admit(const std::string& address, bool exempt);

private:
    void release(const std::string& address);

    std::size_t total_;
    std::size_t perAddress_;
    std::mutex lock_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
};
