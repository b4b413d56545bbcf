#include "LoopbackFixture.h"
#include "SlowClient.h"
#include "store/HiScoreStore.h"
#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;

// Gives the 32 characters after the opening quote, or an empty string when the answer does not
// begin this way, as an error answer does not. Callers can therefore check for a size of 32 or use
// the identity as a key.
std::string identityIn(const std::string& answer) {
    const std::string key = "<ServerAnswer client_guid=\"";
    return answer.rfind(key, 0) == 0 ? answer.substr(key.size(), 32) : std::string();
}

// Raises the soft limit on open descriptors to the hard one. A child process inherits the limit,
// so this has to run before the server is started: both sides of the thousand connections need
// descriptors.
void allowManyDescriptors() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

TEST_F(LoopbackTest, TheOperatorsCommandLine) {
    const ServerRun help = runServer({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const std::string option :
         {"--address", "--port", "--database", "--threads", "--max-request-bytes", "--request-timeout",
          "--max-connections", "--max-connections-per-address", "--new-clients-per-hour", "--trusted-proxy",
          "--allow-origin", "--config", "--version"}) {
        EXPECT_NE(help.out.find("  " + option + " "), std::string::npos) << option;
    }
    EXPECT_NE(help.out.find("(default 8080)"), std::string::npos);
    EXPECT_NE(help.out.find("(default /var/lib/gridbloom-hiscored/hiscores.sqlite)"), std::string::npos);

    const ServerRun version = runServer({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("gridbloom-hiscored ", 0), 0u);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port=99999"},
                                                {"--port", "80x"},
                                                {"--frobnicate"},
                                                {"--port"},
                                                {"--trusted-proxy", "proxy.example"},
                                                {"--trusted-proxy", "127.0.0.1,"},
                                                {"stray"}}) {
        const ServerRun run = runServer(bad);
        EXPECT_EQ(run.status, 2) << bad.front();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("gridbloom-hiscored: "), std::string::npos) << bad.front();
    }
    EXPECT_NE(runServer({"--port=99999"}).err.find("from 0 to 65535, not \"99999\""), std::string::npos);
    EXPECT_NE(runServer({"--trusted-proxy", "127.0.0.1 10.0.0.1"}).err.find("separated by commas"),
              std::string::npos);
}

TEST_F(LoopbackTest, ASecondServerOnAUsedPortFailsWithStatusOne) {
    ServerProcess first(databasePath());
    ASSERT_GT(first.port(), 0);
    // The second server gets a database of its own, so the port is all the two can clash over. The
    // failure gives status 1, apart from the 2 of a wrong command line.
    const ServerRun second = runServer(
        {"--port", std::to_string(first.port()), "--database", (folder_ / "other.sqlite").string()});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.port()) +
                              ": Address already in use"),
              std::string::npos)
        << second.err;
    // The first one still serves.
    auto ann = client("a", first.port());
    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid().size(), 32u);
}

TEST_F(LoopbackTest, AConfigFileSetsWhatTheCommandLineDoesNotAndTheStopIsLogged) {
    // The file mixes the permitted forms: a comment line, spaces around the equals sign or none,
    // an indented name and a comment behind a value.
    writeFile("server.conf",
              "# settings\nport = 1\n  database=" + databasePath() + "  # here\nthreads = 2\n");
    ServerProcess server(databasePath(), {"--config", "server.conf"});
    // ServerProcess passes --port 0, which lets the system choose a free port. A result of 1 would
    // mean that the file had won, and 0 that no server came up.
    ASSERT_GT(server.port(), 1) << "the command line's --port 0 wins over the file's";
    auto ann = client("a", server.port());
    synchronise("a", *ann);
    EXPECT_EQ(server.stop(), 0);
    // The single sync above is the one exchange counted, and the signal is the SIGTERM sent by
    // stop().
    EXPECT_NE(server.log().find("gridbloom-hiscored stopping on SIGTERM after 1 exchanges\n"),
              std::string::npos)
        << server.log();
    EXPECT_TRUE(std::filesystem::exists(databasePath()));

    writeFile("bad.conf", "port 8080\n");
    const ServerRun bad = runServer({"--config", "bad.conf"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.conf:1: expected \"name = value\""), std::string::npos) << bad.err;
}

TEST_F(LoopbackTest, ATrustedProxyNamesTheClient) {
    // The test itself connects from the loopback address, so trusting that address makes the test
    // the proxy.
    ServerProcess server(databasePath(), {"--trusted-proxy", "127.0.0.1"});
    HiScoreSync player(http_, clock_, {});
    HttpPost post = postTo(server.port(), player, player.requestText());
    // Proxies append to this header, so the last entry is the one added by the proxy that is
    // connected. The log must name that one and not the first, which the sender could have
    // written.
    post.headers.push_back({"X-Forwarded-For", "198.51.100.4, 203.0.113.7"});
    EXPECT_EQ(http_.post(post, {}).failure, HttpFailure::none);
    // This server trusts no proxy, and its post carries no such header, so it logs the address of
    // the connection itself.
    ServerProcess direct(databasePath());
    EXPECT_EQ(http_.post(postTo(direct.port(), player, player.requestText()), {}).failure, HttpFailure::none);
    server.stop();
    direct.stop();
    EXPECT_NE(server.log().find(" 203.0.113.7 POST /hiscore/hs_sync.php 200 "), std::string::npos)
        << server.log();
    EXPECT_NE(direct.log().find(" 127.0.0.1 POST /hiscore/hs_sync.php 200 "), std::string::npos)
        << direct.log();
}

// One address cannot take every place; beyond its cap a connection's request is answered 503.
TEST_F(LoopbackTest, ConnectionsAreCappedPerAddress) {
    ServerProcess server(databasePath(), {"--max-connections-per-address", "3"});
    std::vector<std::unique_ptr<SlowClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<SlowClient>("127.0.0.1", server.port()));
        ASSERT_TRUE(held.back()->connected());
    }
    std::this_thread::sleep_for(100ms);
    SlowClient over("127.0.0.1", server.port());
    ASSERT_TRUE(over.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_TRUE(over.awaitClose(5s));
    EXPECT_EQ(over.received().rfind("HTTP/1.1 503 ", 0), 0u) << over.received();
    SlowClient elsewhere("127.0.0.2", server.port());
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(elsewhere.closedByServer()) << "another address has its own places";
    held.clear();
    std::this_thread::sleep_for(100ms);
    auto ann = client("a", server.port());
    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid().size(), 32u);
}

// 1,000 clients sending a byte a second hold no thread: a valid exchange is answered at once, and
// each slow connection is closed at its whole-request deadline, however steadily it sends.
TEST_F(LoopbackTest, AThousandSlowConnectionsStarveNoOne) {
    allowManyDescriptors();
    constexpr int slowCount = 1000;
    constexpr auto timeout = 3s;
    ServerProcess server(databasePath(), {"--request-timeout", "3", "--max-connections", "2000"});
    ASSERT_GT(server.port(), 0);
    std::vector<std::unique_ptr<SlowClient>> slow;
    const auto opened = std::chrono::steady_clock::now();
    // For i = 999, i / 10 is 99, so the third part of the address is 1 + 0 and the last is 1 + 99
    // = 100. A hundred addresses thus hold ten connections each, and the address of the valid
    // exchanges stays free of them.
    for (int i = 0; i < slowCount; ++i) {
        // Ten per address, as the per-address cap allows.
        const std::string from =
            "127.0." + std::to_string(1 + i / 10 / 250) + "." + std::to_string(1 + i / 10 % 250);
        slow.push_back(std::make_unique<SlowClient>(from, server.port()));
        ASSERT_TRUE(slow.back()->connected()) << i;
        slow.back()->send("P");
    }
    // The head has no blank line at its end, so a request stays incomplete even when the bytes
    // start over from the beginning. The P sent on connecting was its first byte, hence sent
    // starts at 1.
    const std::string head = "POST /hiscore/hs_sync.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n";
    std::size_t sent = 1;
    std::vector<std::chrono::steady_clock::duration> exchanges;
    // A zero duration means that the connection is still open. It also keeps a closed one from
    // being counted twice in the rounds below.
    std::vector<std::chrono::steady_clock::duration> closedAfter(slowCount,
                                                                 std::chrono::steady_clock::duration{});
    int open = slowCount;
    while (open > 0 && std::chrono::steady_clock::now() - opened < timeout + 5s) {
        for (int i = 0; i < slowCount; ++i) {
            auto& connection = *slow[static_cast<std::size_t>(i)];
            if (closedAfter[static_cast<std::size_t>(i)] == std::chrono::steady_clock::duration{} &&
                connection.closedByServer()) {
                closedAfter[static_cast<std::size_t>(i)] = std::chrono::steady_clock::now() - opened;
                --open;
            }
        }
        // The valid exchanges begin after one second, with all the slow connections in place and
        // still two seconds from their deadline. One is made per round until there are three.
        if (exchanges.size() < 3 && std::chrono::steady_clock::now() - opened > 1s) {
            HiScoreSync player(http_, clock_, {});
            player.insertLocal(0, record(10 + static_cast<int>(exchanges.size()), 0, "Quick"));
            const auto started = std::chrono::steady_clock::now();
            const HttpAnswer answer = http_.post(postTo(server.port(), player, player.requestText()), {});
            exchanges.push_back(std::chrono::steady_clock::now() - started);
            EXPECT_EQ(identityIn(answer.body).size(), 32u) << answer.body;
        }
        for (auto& connection : slow) {
            connection->send(std::string(1, head[sent % head.size()]));
        }
        ++sent;
        // Rounds follow each other quickly until the three exchanges are done, then once a second.
        // A closing may therefore be noticed about a second late, which the upper bound of timeout
        // + 2s allows for.
        std::this_thread::sleep_for(std::chrono::milliseconds(exchanges.size() < 3 ? 50 : 1000));
    }
    EXPECT_EQ(open, 0);
    ASSERT_EQ(exchanges.size(), 3u);
    // Starved, an exchange waited for the slow clients' time-outs (tens of seconds before).
    EXPECT_LT(*std::min_element(exchanges.begin(), exchanges.end()), 100ms);
    const auto [first, last] = std::minmax_element(closedAfter.begin(), closedAfter.end());
    // Times count from before the first connect. With a timeout of 3 s, each closing has to be
    // seen between 2.5 and 5 s: earlier would cut off a client that still had time, later would
    // mean that steady sending had extended the deadline.
    EXPECT_GE(*first, timeout - 500ms);
    EXPECT_LT(*last, timeout + 2s);
    auto ms = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::cout << "exchanges beside " << slowCount << " slow connections: " << ms(exchanges[0]) << ", "
              << ms(exchanges[1]) << ", " << ms(exchanges[2]) << " ms; slow ones closed after " << ms(*first)
              << " to " << ms(*last) << " ms\n";
}

// Players whose acknowledged records must survive a crash of the server in the middle of load.
class CrashTest : public StoreLoopbackTest {
protected:
    // Identity and name together identify a record, since both rounds of the crash test use the
    // same names with new identities.
    struct Acknowledged {
        std::string client;
        std::string name;
    };

    // Players post new records until the server goes; the records whose answers arrived.
    std::vector<Acknowledged> loadUntilKilled(ServerProcess& server) {
        std::mutex lock;
        std::vector<Acknowledged> acknowledged;
        std::atomic<bool> stop{false};
        std::vector<std::thread> players;
        for (int p = 0; p < 4; ++p) {
            players.emplace_back([&, p] {
                // The player only builds the request text here, so a fake client and clock are
                // enough. The post goes through a real client that belongs to this thread.
                FakeHttpClient unused;
                FakeClock clock;
                CurlHttpClient curl;
                // Each post is a new player's, so no record is ever replaced by a better one.
                for (int n = 0; !stop && n < 5000; ++n) {
                    HiScoreSync player(unused, clock, {});
                    const std::string name = "p" + std::to_string(p) + "n" + std::to_string(n);
                    // Scores, modes and names follow from the counters: player 0 at n = 4 sends
                    // score 5 in mode 1 as p0n4.
                    player.insertLocal(static_cast<std::uint32_t>(n % 3), record(1 + n, n % 3, name));
                    const HttpAnswer answer =
                        curl.post(postTo(server.port(), player, player.requestText()), {});
                    // A failed transfer ends this player. The server may or may not have stored
                    // that record, and without an answer it made no promise, so the record is not
                    // listed.
                    if (answer.failure != HttpFailure::none) {
                        return;
                    }
                    // Having an answer is not enough: it must list a registration and carry this
                    // record's name. Only then does the server owe the record after a crash.
                    const std::string registered = "<RegistrationInfo>\r\n<Record your=\"FALSE\" guid=\"";
                    if (answer.body.find(registered) != std::string::npos &&
                        answer.body.find("name=\"" + name + "\"") != std::string::npos) {
                        std::lock_guard guard(lock);
                        acknowledged.push_back({identityIn(answer.body), name});
                    }
                }
            });
        }
        std::this_thread::sleep_for(700ms);
        // The kill comes before the flag. The other order would let the players finish their posts
        // first, and the crash would hit an idle server.
        server.kill9();
        stop = true;
        // The threads use the list and the lock of this function by reference, so all of them must
        // have ended before it returns.
        for (auto& player : players) {
            player.join();
        }
        return acknowledged;
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, CrashTest, testing::Values(StoreKind::sqlite, StoreKind::postgresql),
                         storeName);

TEST_P(CrashTest, KillNineDuringLoadKeepsEveryAcknowledgedRecord) {
    const std::string where = database();
    ASSERT_FALSE(where.empty());
    std::vector<Acknowledged> acknowledged;
    // Both rounds use one database, so the second server has to start from what the first left
    // behind when it was killed.
    for (int round = 0; round < 2; ++round) {
        // Each post registers a new client from one address, which an hourly limit would soon
        // refuse. With 0 the registrations must go through, or the list of acknowledged records
        // would be empty.
        ServerProcess server(where, {"--new-clients-per-hour", "0"});
        ASSERT_GT(server.port(), 0);
        const auto more = loadUntilKilled(server);
        EXPECT_FALSE(more.empty());
        acknowledged.insert(acknowledged.end(), more.begin(), more.end());
    }
    if (GetParam() == StoreKind::sqlite) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(where.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        // SQLite's own check reads through the database file and gives a single row "ok" when it
        // finds no damage. The statement is finalised before the close, because an open one would
        // keep the connection from closing.
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }
    const auto store = HiScoreStore::open(where, 1);
    std::set<std::pair<std::string, std::string>> kept;
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        // The limit lies far above what can be stored: two rounds of four players with at most
        // 5000 posts each make 40,000 records. The list is therefore complete, and a record
        // missing from it is missing from the store.
        for (const auto& entry : store->top(mode, 1000000)) {
            kept.insert({entry.client, entry.record.name});
        }
    }
    std::size_t lost = 0;
    for (const Acknowledged& record : acknowledged) {
        lost += kept.count({record.client, record.name}) == 0 ? 1 : 0;
    }
    EXPECT_EQ(lost, 0u) << "of " << acknowledged.size() << " acknowledged";
    // The places the store counts still agree with its entries after the crashes.
    HiScoreRecord probe;
    // In mode 1 the players' scores start at 2, from n = 1, so a probe with score 1 must come
    // last. Its place then equals the number of entries: with 300 before it, both the place and
    // the size of the list are 301.
    probe.mode = 1;
    probe.score = 1;
    probe.name = "probe";
    const auto places = store->exchange("0123456789abcdef0123456789abcdef", true, {probe}, 10);
    ASSERT_EQ(places.registered.size(), 1u);
    EXPECT_EQ(static_cast<std::size_t>(places.registered.front().guid), store->top(1, 1000000).size());
    std::cout << acknowledged.size() << " acknowledged records, all kept\n";
}

// Several instances on one PostgreSQL serve the same players: identities and global tables are
// shared, and each instance's cached top lists follow the other's changes.
TEST_F(LoopbackTest, TwoInstancesShareOnePostgreSQLDatabase) {
    const std::string where = newDatabase(StoreKind::postgresql, folder_, "shared");
    ASSERT_FALSE(where.empty());
    // Both servers run at the same time on one database, each on its own free port. Nothing but
    // the database connects them.
    ServerProcess first(where);
    ServerProcess second(where);
    ASSERT_GT(first.port(), 0);
    ASSERT_GT(second.port(), 0);
    auto ann = client("a", first.port());
    ann->insertLocal(0, record(500, 0, "Ann"));
    synchronise("a", *ann);
    auto bob = client("b", second.port());
    bob->insertLocal(0, record(900, 0, "Bob"));
    synchronise("b", *bob);
    // Ann registered through the other instance, so finding her behind Bob shows that the second
    // one reads the common table.
    EXPECT_EQ(bob->globalTable().entries(0)[1]->name, "Ann");

    // This client loads the file saved in Ann's folder but talks to the second instance. Keeping
    // the same identity means that this instance recognises a player registered by the first.
    auto annThroughSecond = client("a", second.port());
    synchronise("a", *annThroughSecond);
    EXPECT_EQ(annThroughSecond->clientGuid(), ann->clientGuid());
    // The first instance answered Ann before Bob's 900 existed. A top list still kept from that
    // time would lack him, so Bob in first place shows that it took over the change.
    auto bobThroughFirst = client("b", first.port());
    synchronise("b", *bobThroughFirst);
    EXPECT_EQ(bobThroughFirst->clientGuid(), bob->clientGuid());
    const auto& list = bobThroughFirst->globalTable().entries(0);
    EXPECT_EQ(list[0]->name, "Bob");
    EXPECT_TRUE(list[0]->your);
    EXPECT_EQ(list[1]->name, "Ann");
    EXPECT_FALSE(list[1]->your);
}
