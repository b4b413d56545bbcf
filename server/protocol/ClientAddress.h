#pragma once
#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Who a client is, for the log and for the limits per client.
class ClientAddress {
public:
    using Address = boost::asio::ip::address;

    // One address in its text form, blanks around it allowed; none for any other text (a port,
    // brackets, a scope, a name). An IPv4 address written as IPv6 ("::ffff:a.b.c.d") is given as
    // the IPv4 address.
    static std::optional<Address> parse(std::string_view text);
    // Addresses separated by commas, all of them addresses; none otherwise.
    static std::optional<std::vector<Address>> parseList(std::string_view text);
    // The IPv4 address an IPv4-mapped IPv6 address stands for; any other address as it is.
    static Address plain(const Address& address);

    // The key every per-address limit counts under: an IPv4 address by itself, an IPv6 address by
    // its /64 ("2001:db8:1:2::/64"), the network one home or phone is given.
    static std::string group(const Address& address);
    // The same for an address's text; a text that is no address stands for itself.
    static std::string group(std::string_view text);

    // The client a connection speaks for. From a trusted proxy, X-Forwarded-For (its values in the
    // order they came, each a list separated by commas) names it: the right-most address that is
    // not a trusted proxy, or the left-most one when all are. An entry that is not an address
    // where the client would be, or no entry at all, leaves the proxy's own address.
    static Address forwarded(const Address& peer, const std::vector<std::string_view>& forwardedFor,
                             const std::vector<Address>& trustedProxies);
};
