/*
 * Checks how clients are told apart by network address and how the two limiters count by it. The
 * pairs table is the common ground: grouping, the quota of new identities and the connection
 * places all run over it and must agree on which two addresses are one client. The other tests
 * cover parsing, the choice of the client among forwarded hops, and the caps on connections. The
 * connection tests depend on ticket lifetime: destroying a ticket gives its places back, though
 * answered() releases the address's place earlier.
 */
#include "protocol/ClientAddress.h"
#include "http/ConnectionLimiter.h"
#include "protocol/NewClientLimiter.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Address = ClientAddress::Address;
using Place = ConnectionLimiter::Place;

// make_address throws on text that is no address, so a mistyped test address ends the test instead
// of being compared.
Address address(const std::string& text) {
    return boost::asio::ip::make_address(text);
}

// Two addresses as text, and whether the limits must count them as one client.
struct Pair {
    std::string first;
    std::string second;
    bool shared;
};

// IPv4 addresses stand for themselves; an IPv6 network hands each home a /64, so its addresses
// are one client's; an IPv4 address written as IPv6 is that IPv4 address.
const std::vector<Pair> pairs = {
    {"192.0.2.1", "192.0.2.1", true},
    {"192.0.2.1", "192.0.2.2", false},
    {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:fffe", true},
    {"2001:db8:1:2::1", "2001:DB8:1:2:0:0:0:7", true},
    {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
    {"2001:db8:1:2::1", "2001:db9:1:2::1", false},
    {"::ffff:192.0.2.1", "192.0.2.1", true},
    {"::ffff:192.0.2.1", "::ffff:192.0.2.2", false},
};

} // namespace

TEST(ClientAddressTest, AddressesAreGroupedByIPv4AddressAndIPv6Slash64) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"192.0.2.1", "192.0.2.1"},
        {"::ffff:192.0.2.1", "192.0.2.1"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2::", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    // This overload takes text. An IPv6 address loses its last 64 bits and is written in lower
    // case, while text that is no address comes back unchanged as its own group.
    for (const auto& [text, group] : cases) {
        EXPECT_EQ(ClientAddress::group(text), group) << text;
    }
    // The overload for parsed addresses need not give a particular text here; what counts is
    // whether two groups are equal.
    for (const Pair& pair : pairs) {
        EXPECT_EQ(ClientAddress::group(address(pair.first)) == ClientAddress::group(address(pair.second)),
                  pair.shared)
            << pair.first << " and " << pair.second;
    }
}

TEST(ClientAddressTest, OnlyAnAddressParses) {
    // Blanks and tabs around an address are accepted.
    for (const std::string text : {"192.0.2.1", " 192.0.2.1\t", "2001:db8::1", "::ffff:192.0.2.1"}) {
        EXPECT_TRUE(ClientAddress::parse(text)) << text;
    }
    // A port, brackets, a zone such as %1 or trailing text makes the whole text fail; nothing is
    // cut off to rescue the address.
    for (const std::string text : {"", " ", "unknown", "192.0.2", "192.0.2.1:80", "[2001:db8::1]",
                                   "fe80::1%1", "192.0.2.1 x", "localhost", "192.0.2.256"}) {
        EXPECT_FALSE(ClientAddress::parse(text)) << text;
    }
    // Parsing already turns the IPv4-mapped form into plain IPv4, so later comparisons see one
    // form.
    EXPECT_EQ(ClientAddress::parse("::ffff:192.0.2.1")->to_string(), "192.0.2.1");
    EXPECT_EQ(ClientAddress::parseList("127.0.0.1, ::1")->size(), 2u);
    // The empty item after the comma fails the whole list, rather than yielding the one good
    // address before it.
    EXPECT_FALSE(ClientAddress::parseList("127.0.0.1,"));
    EXPECT_FALSE(ClientAddress::parseList("127.0.0.1 ::1"));
}

TEST(ClientAddressTest, TheClientIsTheRightMostHopThatIsNoTrustedProxy) {
    const std::vector<Address> proxies = {address("10.0.0.1"), address("10.0.0.2")};
    struct Case {
        std::string peer;
        std::vector<std::string_view> forwarded;
        std::string client;
    };
    const std::vector<Case> cases = {
        {"10.0.0.1", {"203.0.113.7"}, "203.0.113.7"},
        {"10.0.0.1", {"198.51.100.4, 203.0.113.7"}, "203.0.113.7"},
        {"10.0.0.1", {"198.51.100.4, 10.0.0.2"}, "198.51.100.4"},
        {"10.0.0.1", {"198.51.100.4", "10.0.0.2, 10.0.0.1"}, "198.51.100.4"},
        {"::ffff:10.0.0.1", {"::ffff:198.51.100.4"}, "198.51.100.4"},
        {"10.0.0.1", {"10.0.0.2, 10.0.0.1"}, "10.0.0.2"},
        {"10.0.0.1", {"203.0.113.7, garbage"}, "10.0.0.1"},
        {"10.0.0.1", {"garbage, 203.0.113.7"}, "203.0.113.7"},
        {"10.0.0.1", {"a b c"}, "10.0.0.1"},
        {"10.0.0.1", {""}, "10.0.0.1"},
        {"10.0.0.1", {}, "10.0.0.1"},
        {"192.0.2.9", {"203.0.113.7"}, "192.0.2.9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientAddress::forwarded(address(c.peer), c.forwarded, proxies).to_string(), c.client)
            << c.peer << " " << (c.forwarded.empty() ? "(none)" : c.forwarded.front());
    }
}

TEST(ClientAddressTest, AnIPv6Slash64SharesOneQuotaOfNewIdentities) {
    const auto now = NewClientLimiter::Clock::now();
    for (const Pair& pair : pairs) {
        // A new limiter for each pair, with one identity allowed, and the same time for both
        // calls, so no allowance can come back between them.
        NewClientLimiter limiter(1);
        EXPECT_TRUE(limiter.allow(pair.first, now)) << pair.first;
        EXPECT_EQ(limiter.allow(pair.second, now), !pair.shared) << pair.first << " and " << pair.second;
    }
}

TEST(ConnectionLimiterTest, AnIPv6Slash64SharesOnePlace) {
    for (const Pair& pair : pairs) {
        // The total of 100 is far out of reach, so a refusal here can come only from the cap of
        // one per address.
        ConnectionLimiter limiter(100, 1);
        // The ticket is kept in a variable so that the first place is still taken when the second
        // address asks.
        const auto first = limiter.admit(address(pair.first), false);
        ASSERT_EQ(first->place(), Place::served);
        const auto second = limiter.admit(address(pair.second), false);
        EXPECT_EQ(second->place() == Place::overAddressCap, pair.shared)
            << pair.first << " and " << pair.second;
    }
}

// Over a cap a connection still gets a place to be read and refused in, as many again as there
// are places to serve; beyond those it gets none.
TEST(ConnectionLimiterTest, OverACapConnectionsAreRefusedInPlacesOfTheirOwn) {
    ConnectionLimiter limiter(3, 2);
    const Address one = address("192.0.2.1");
    std::vector<std::unique_ptr<ConnectionLimiter::Ticket>> tickets;
    // Keeps the tickets so that their places stay taken, and turns a null ticket into nullopt.
    auto admit = [&](const Address& from, bool exempt) {
        tickets.push_back(limiter.admit(from, exempt));
        return tickets.back() ? tickets.back()->place() : std::optional<Place>();
    };
    EXPECT_EQ(admit(one, false), Place::served);
    EXPECT_EQ(admit(one, false), Place::served);
    EXPECT_EQ(admit(one, false), Place::overAddressCap);
    EXPECT_EQ(admit(one, false), Place::overAddressCap);
    // The address now holds two served and two refused places. The third refused place is still
    // free, as the overTotalCap below shows, so refused places are capped per address too.
    EXPECT_EQ(admit(one, false), std::nullopt);
    EXPECT_EQ(admit(address("192.0.2.2"), true), Place::served) << "exempt from the per-address cap";
    EXPECT_EQ(admit(address("192.0.2.3"), false), Place::overTotalCap);
    EXPECT_EQ(admit(address("192.0.2.3"), false), std::nullopt) << "the refused places are taken";
    tickets.clear();
    EXPECT_EQ(admit(one, false), Place::served) << "every place comes back";
    EXPECT_EQ(admit(one, false), Place::served);
    EXPECT_EQ(admit(one, false), Place::overAddressCap);
}

// An answered connection gives its address's place to the next connection at once, and its place
// in the total only when it is closed.
TEST(ConnectionLimiterTest, AnAnsweredConnectionFreesItsAddressPlace) {
    ConnectionLimiter limiter(2, 1);
    auto first = limiter.admit(address("192.0.2.1"), false);
    // Called twice on purpose: if the second call released another place, the count would be one
    // too low and the overAddressCap check below would fail.
    first->answered();
    first->answered();
    auto second = limiter.admit(address("192.0.2.1"), false);
    EXPECT_EQ(second->place(), Place::served);
    // Both places in the total are taken, by the answered first connection and by the second. This
    // ticket is a temporary, so its refused place is free again after the statement.
    EXPECT_EQ(limiter.admit(address("192.0.2.2"), false)->place(), Place::overTotalCap);
    first.reset();
    EXPECT_EQ(limiter.admit(address("192.0.2.2"), false)->place(), Place::served);
    // The second connection still holds the address's place, although the total has room again.
    EXPECT_EQ(limiter.admit(address("192.0.2.1"), false)->place(), Place::overAddressCap);
    second.reset();
    EXPECT_EQ(limiter.admit(address("192.0.2.1"), false)->place(), Place::served);
}
