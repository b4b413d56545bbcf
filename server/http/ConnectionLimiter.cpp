/*
 * Counts connections as served or refused, in total and per address group, under one lock. admit()
 * takes a place and hands out a ticket; the ticket's answered() gives back the address's share
 * early, and its destructor gives back the rest through release().
 */
#include "http/ConnectionLimiter.h"
#include "protocol/ClientAddress.h"

std::unique_ptr<ConnectionLimiter::Ticket> ConnectionLimiter::admit(const boost::asio::ip::address& address,
                                                                    bool exempt) {
    // A proxy's connections share one entry that no per-address cap applies to.
    const std::string group = exempt ? std::string() : ClientAddress::group(address);
    std::lock_guard guard(lock_);
    Counts& counts = byGroup_[group];
    if (served_ < total_ && (exempt || counts.served < perAddress_)) {
        ++served_;
        ++counts.served;
        return std::make_unique<Ticket>(*this, group, Place::served);
    }
    // With a total of 2 and 1 per address, and nothing answered yet, an address's first connection
    // is served, its second is refused as overAddressCap because a total place is free, and its
    // third gets no ticket.
    if (refused_ < total_ && (exempt || counts.refused < perAddress_)) {
        ++refused_;
        ++counts.refused;
        return std::make_unique<Ticket>(*this, group,
                                        served_ < total_ ? Place::overAddressCap : Place::overTotalCap);
    }
    forgetIfEmpty(group);
    return nullptr;
}

void ConnectionLimiter::answered(Ticket& ticket) {
    std::lock_guard guard(lock_);
    if (ticket.place_ == Place::served && ticket.holdsAddressPlace_) {
        ticket.holdsAddressPlace_ = false;
        --byGroup_[ticket.group_].served;
        forgetIfEmpty(ticket.group_);
    }
}

void ConnectionLimiter::release(Ticket& ticket) {
    std::lock_guard guard(lock_);
    // answered() may have erased the entry already; this makes it anew with zeros, and
    // forgetIfEmpty() drops it again.
    Counts& counts = byGroup_[ticket.group_];
    if (ticket.place_ != Place::served) {
        --refused_;
        --counts.refused;
    } else {
        --served_;
        if (ticket.holdsAddressPlace_) {
            --counts.served;
        }
    }
    forgetIfEmpty(ticket.group_);
}

void ConnectionLimiter::forgetIfEmpty(const std::string& group) {
    const auto it = byGroup_.find(group);
    if (it != byGroup_.end() && it->second.served == 0 && it->second.refused == 0) {
        byGroup_.erase(it);
    }
}
