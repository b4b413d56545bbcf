#pragma once
#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// Caps on connections, in total and per client address (grouped as ClientAddress::group does), so
// that one address cannot take every place. A connection counts from its accept to the close of
// its socket; its address's place comes free once its answer is on its way, because its client
// may open its next connection as soon as the answer arrives. A connection over a cap is still
// read and answered (as busy), in places of its own, as many again as there are places to serve.
class ConnectionLimiter {
public:
    enum class Place { served, overAddressCap, overTotalCap };

    class Ticket {
    public:
        Ticket(ConnectionLimiter& limiter, std::string group, Place place)
            : limiter_(limiter), group_(std::move(group)), place_(place) {}
        ~Ticket() { limiter_.release(*this); }
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;

        Place place() const { return place_; }
        // The answer is on its way: the address may have this place for its next connection.
        void answered() { limiter_.answered(*this); }

    private:
        friend class ConnectionLimiter;
        ConnectionLimiter& limiter_;
        std::string group_;
        Place place_;
        bool holdsAddressPlace_ = true;
    };

    ConnectionLimiter(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // A ticket, to serve the connection or to refuse it; none when even the places of refused
    // connections are taken (it is closed at once). An exempt address (a trusted proxy, which
    // speaks for many clients) counts only towards the total.
    std::unique_ptr<Ticket> admit(const boost::asio::ip::address& address, bool exempt);

private:
    struct Counts {
        std::size_t served = 0;
        std::size_t refused = 0;
    };

    void answered(Ticket& ticket);
    void release(Ticket& ticket);
    // Drops the group's entry once nothing counts in it. Called with the lock held.
    void forgetIfEmpty(const std::string& group);

    std::size_t total_;
    std::size_t perAddress_;
    std::mutex lock_;
    std::size_t served_ = 0;
    std::size_t refused_ = 0;
    std::unordered_map<std::string, Counts> byGroup_;
};
