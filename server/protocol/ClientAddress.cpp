/*
 * Reads client addresses from text, brings them to one form and works out which address a request
 * counts for. parse and forwarded both use plain, so an IPv4 address compares equal whether or not
 * it arrived mapped into IPv6. group then gives the key under which addresses are counted
 * together. The functions keep no state between calls.
 */
#include "protocol/ClientAddress.h"
#include <algorithm>

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The entries of comma-separated lists, in order.
std::vector<std::string_view> entries(const std::vector<std::string_view>& lists) {
    // Empty entries are kept: "a,,b" gives three, and an empty list gives one. The views point
    // into the caller's text, which must outlive them.
    std::vector<std::string_view> result;
    for (std::string_view list : lists) {
        for (;;) {
            const auto comma = list.find(',');
            result.push_back(list.substr(0, comma));
            if (comma == std::string_view::npos) {
                break;
            }
            list.remove_prefix(comma + 1);
        }
    }
    return result;
}

} // namespace

std::optional<ClientAddress::Address> ClientAddress::parse(std::string_view text) {
    const std::string_view value = trimmed(text);
    // A scope ("%eth0") would be looked up among this machine's interfaces: no client has one.
    if (value.empty() || value.find('%') != std::string_view::npos) {
        return std::nullopt;
    }
    boost::system::error_code error;
    const Address address = boost::asio::ip::make_address(std::string(value), error);
    if (error) {
        return std::nullopt;
    }
    return plain(address);
}

std::optional<std::vector<ClientAddress::Address>> ClientAddress::parseList(std::string_view text) {
    std::vector<Address> result;
    // One bad entry rejects the whole list, and so does an empty text or a trailing comma, since
    // each yields an empty entry.
    for (const std::string_view entry : entries({text})) {
        const auto address = parse(entry);
        if (!address) {
            return std::nullopt;
        }
        result.push_back(*address);
    }
    return result;
}

ClientAddress::Address ClientAddress::plain(const Address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    }
    return address;
}

std::string ClientAddress::group(const Address& address) {
    const Address client = plain(address);
    if (client.is_v4()) {
        return client.to_string();
    }
    auto bytes = client.to_v6().to_bytes();
    // Clears the lower 64 bits, as one host can use many addresses within its network:
    // 2001:db8:1:2:3:4:5:6 becomes "2001:db8:1:2::/64".
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

std::string ClientAddress::group(std::string_view text) {
    const auto address = parse(text);
    // Text that is no address forms a group of its own, unchanged.
    return address ? group(*address) : std::string(text);
}

ClientAddress::Address ClientAddress::forwarded(const Address& peer,
                                                const std::vector<std::string_view>& forwardedFor,
                                                const std::vector<Address>& trustedProxies) {
    auto trusted = [&trustedProxies](const Address& address) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
    };
    const Address proxy = plain(peer);
    // The header counts only when the peer itself is a listed proxy. The comparison is exact, so
    // the list must hold addresses in the form plain returns.
    if (!trusted(proxy) || forwardedFor.empty()) {
        return proxy;
    }
    const std::vector<std::string_view> hops = entries(forwardedFor);
    std::optional<Address> client;
    for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
        client = parse(*hop);
        if (!client) {
            // An unreadable hop breaks the chain, so the result falls back to the peer, not to the
            // last hop that was read.
            return proxy;
        }
        if (!trusted(*client)) {
            return *client;
        }
    }
    // Every hop was a listed proxy, so the leftmost is the result. It is set because a list that
    // is not empty yields at least one entry.
    return *client;
}
