#include "server/LoopbackFixture.h"
#include "server/SlowClient.h"
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The bytes of a post as they go over the wire, with its length.
std::string wireRequest(const HttpPost& post) {
    std::string text = "POST " + post.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const HttpHeader& header : post.headers) {
        text += header.name + ": " + header.value + "\r\n";
    }
    return text + "Content-Length: " + std::to_string(post.body.size()) + "\r\n\r\n" + post.body;
}

// How the server ended a connection, as its client saw it.
struct Ending {
    int ok = 0;
    int busy = 0;
    int reset = 0;
    int other = 0;

    void count(SlowClient& client) {
        if (client.reset()) {
            ++reset;
        } else if (client.received().rfind("HTTP/1.1 200 ", 0) == 0) {
            ++ok;
        } else if (client.received().rfind("HTTP/1.1 503 ", 0) == 0) {
            ++busy;
        } else {
            ++other;
        }
    }
};

} // namespace

// Players behind one address (a NAT, a school's network) each exchange on a new connection, one
// after another: ended connections hold no place, so all of them are served under the default caps.
TEST_F(LoopbackTest, ThirtyPlayersBehindOneAddressAreAllServed) {
    ServerProcess server(databasePath(), {"--new-clients-per-hour", "0"});
    ASSERT_GT(server.port(), 0);
    HiScoreSync player(http_, clock_, {});
    const std::string request = wireRequest(postTo(server.port(), player, player.requestText()));
    constexpr int players = 30;
    std::vector<Ending> endings(players);
    std::vector<std::thread> threads;
    const auto until = std::chrono::steady_clock::now() + 4s;
    for (int p = 0; p < players; ++p) {
        threads.emplace_back([&, p] {
            while (std::chrono::steady_clock::now() < until) {
                SlowClient client("127.0.0.1", server.port());
                if (!client.connected() || !client.send(request)) {
                    ++endings[static_cast<std::size_t>(p)].reset;
                    continue;
                }
                client.awaitClose(15s);
                endings[static_cast<std::size_t>(p)].count(client);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    Ending all;
    for (const Ending& e : endings) {
        all.ok += e.ok;
        all.busy += e.busy;
        all.reset += e.reset;
        all.other += e.other;
    }
    EXPECT_GT(all.ok, players);
    EXPECT_EQ(all.busy, 0);
    EXPECT_EQ(all.reset, 0);
    EXPECT_EQ(all.other, 0);
    std::cout << players << " players on one address, 4 s: " << all.ok << " answered 200, " << all.busy
              << " 503, " << all.reset << " reset, " << all.other << " other\n";
}

// 40 connections held open from one address against the default cap of 32: each sends all of its
// request but the last byte, so no place comes free meanwhile. The 8 over the cap are read, and
// answered 503 with a time to come back; the answer reaches them, with no reset.
TEST_F(LoopbackTest, OverThePerAddressCapTheClientReadsA503) {
    ServerProcess server(databasePath(), {"--new-clients-per-hour", "0"});
    ASSERT_GT(server.port(), 0);
    HiScoreSync player(http_, clock_, {});
    const std::string request = wireRequest(postTo(server.port(), player, player.requestText()));
    std::vector<std::unique_ptr<SlowClient>> held;
    for (int i = 0; i < 40; ++i) {
        held.push_back(std::make_unique<SlowClient>("127.0.0.5", server.port()));
        ASSERT_TRUE(held.back()->connected());
        ASSERT_TRUE(held.back()->send(request.substr(0, request.size() - 1)));
    }
    auto ann = client("a", server.port());
    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid().size(), 32u) << "another address has its own places";
    for (auto& client : held) {
        client->send(request.substr(request.size() - 1));
    }
    Ending ending;
    int comeBackLater = 0;
    for (auto& client : held) {
        EXPECT_TRUE(client->awaitClose(15s));
        ending.count(*client);
        comeBackLater += client->received().find("\r\nRetry-After: ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(ending.ok, 32);
    EXPECT_EQ(ending.busy, 8);
    EXPECT_EQ(ending.reset, 0);
    EXPECT_EQ(comeBackLater, 8);
    held.clear();
    auto again = client("a", server.port());
    synchronise("a", *again);
    server.stop();
    std::istringstream log(server.log());
    int refusals = 0;
    for (std::string line; std::getline(log, line);) {
        refusals += line.find(" 127.0.0.5 POST /hiscore/hs_sync.php 503 ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(refusals, 8) << server.log();
}

// Behind a trusted proxy, X-Forwarded-For is a list of addresses: the client is the right-most one
// that is not a trusted proxy, and anything that is not an address leaves the proxy's own. No
// value can write fields of its own into the log or get a quota of new identities of its own.
TEST_F(LoopbackTest, ForwardedForIsAListOfAddresses) {
    ServerProcess server(databasePath(), {"--trusted-proxy", "127.0.0.1", "--new-clients-per-hour", "2"});
    ASSERT_GT(server.port(), 0);
    struct Case {
        std::vector<std::string> forwarded;
        std::string client;
        std::string from = "127.0.0.1";
    };
    const std::vector<Case> cases = {
        {{"198.51.100.4, 203.0.113.7"}, "203.0.113.7"},
        {{"198.51.100.4, 127.0.0.1"}, "198.51.100.4"},
        {{"198.51.100.4,127.0.0.1 ,\t127.0.0.1"}, "198.51.100.4"},
        {{"198.51.100.1", "203.0.113.2"}, "203.0.113.2"},
        {{"  203.0.113.9  "}, "203.0.113.9"},
        {{"2001:DB8:0::5"}, "2001:db8::5"},
        {{"::ffff:203.0.113.8"}, "203.0.113.8"},
        {{"127.0.0.1"}, "127.0.0.1"},
        {{"garbage"}, "127.0.0.1"},
        {{"evil guy 203.0.113.7"}, "127.0.0.1"},
        {{"203.0.113.7, unknown"}, "127.0.0.1"},
        {{"203.0.113.7:8080"}, "127.0.0.1"},
        {{"203.0.113.7,"}, "127.0.0.1"},
        {{""}, "127.0.0.1"},
        {{}, "127.0.0.1"},
        {{"203.0.113.7"}, "127.0.0.2", "127.0.0.2"},
    };
    for (const Case& c : cases) {
        std::string request = "GET /where-from HTTP/1.1\r\nHost: x\r\n";
        for (const std::string& value : c.forwarded) {
            request += "X-Forwarded-For: " + value + "\r\n";
        }
        SlowClient raw(c.from, server.port());
        ASSERT_TRUE(raw.send(request + "\r\n"));
        EXPECT_TRUE(raw.awaitClose(10s));
    }
    HiScoreSync player(http_, clock_, {});
    const std::vector<std::string> players = {"player one",      "player two",           "player three",
                                              "2001:db8:7:7::1", "2001:db8:7:7:ffff::2", "2001:db8:7:7::3"};
    std::vector<bool> identified;
    for (const std::string& forwarded : players) {
        HttpPost post = postTo(server.port(), player, player.requestText());
        post.headers.push_back({"X-Forwarded-For", forwarded});
        SlowClient raw("127.0.0.1", server.port());
        ASSERT_TRUE(raw.send(wireRequest(post)));
        EXPECT_TRUE(raw.awaitClose(10s));
        identified.push_back(raw.received().find("<ServerAnswer client_guid=\"") != std::string::npos);
    }
    EXPECT_EQ(identified, (std::vector<bool>{true, true, false, true, true, false}));
    server.stop();
    std::istringstream log(server.log());
    std::size_t next = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.find(" /where-from ") == std::string::npos) {
            continue;
        }
        ASSERT_LT(next, cases.size()) << line;
        // "TIME ADDRESS METHOD PATH STATUS SUMMARY": the summary is the only field with spaces.
        EXPECT_EQ(line.substr(line.find(' ')), " " + cases[next].client + " GET /where-from 404 not served")
            << (cases[next].forwarded.empty() ? "(none)" : cases[next].forwarded.front());
        ++next;
    }
    EXPECT_EQ(next, cases.size());
}
