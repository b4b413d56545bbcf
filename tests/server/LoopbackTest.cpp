#include "ClosedPort.h"
#include "RawServer.h"
#include "ServerProcess.h"
#include "hiscores/HiScoreFolder.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/posix/SteadyClock.h"
#include <atomic>
#include <chrono>
#include <iostream>
#include <set>
#include <thread>

// The game's client with its real HTTP client, against the real server binary or a raw socket.
class LoopbackTest : public HiScoreFolder {
protected:
    void SetUp() override {
        HiScoreFolder::SetUp();
        for (const char* client : {"a", "b"}) {
            std::filesystem::create_directories(client);
            writeFile(std::string(client) + "/hiscore.xml", "");
            writeFile(std::string(client) + "/hiscore_global.xml", "");
        }
    }

    // The files of one client are in their own folder; the file system looks there only.
    static void use(const std::string& client) {
        FileSystem::destroy();
        FileSystem::instance().addSearchDirectory("./" + client + "/");
    }

    std::unique_ptr<HiScoreSync> client(const std::string& folder, int port) {
        use(folder);
        HiScoreServerSettings server;
        server.host = "127.0.0.1";
        server.port = static_cast<std::uint16_t>(port);
        auto sync = std::make_unique<HiScoreSync>(curl_, steady_, server);
        sync->loadLocal("hiscore.xml");
        sync->loadGlobal("hiscore_global.xml");
        return sync;
    }

    // Starts the exchange and waits for the worker; false when it took too long.
    static bool finish(HiScoreSync& sync) {
        sync.startSync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sync.syncRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !sync.syncRunning();
    }

    void synchronise(const std::string& folder, HiScoreSync& sync) {
        ASSERT_TRUE(finish(sync));
        EXPECT_EQ(sync.status(), "SYNCHRONIZATION COMPLETE.");
        use(folder);
        sync.applyAnswer();
    }

    std::string databasePath() const { return (folder_ / "hiscores.sqlite").string(); }

    CurlHttpClient curl_;
    SteadyClock steady_;
};

TEST_F(LoopbackTest, AFirstSyncRegistersTheClientAndMarksItsEntries) {
    ServerProcess server(databasePath());
    ASSERT_GT(server.port(), 0);
    auto ann = client("a", server.port());
    auto entry = record(500, 0, "Ann");
    entry->email = "ann@example.org";
    ann->insertLocal(0, std::move(entry));
    ann->insertLocal(2, record(70, 2, "Ann"));
    synchronise("a", *ann);

    EXPECT_EQ(ann->clientGuid().size(), 32u);
    EXPECT_EQ(ann->clientGuid().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(
        readFile("a/hiscore.xml").rfind("<HiScore client_guid=\"" + ann->clientGuid() + "\" checksum=\"", 0),
        0u);
    EXPECT_EQ(ann->localTable().entries(0)[0]->guid, 1);
    EXPECT_EQ(ann->localTable().entries(0)[0]->name, "Ann");
    const auto& best = *ann->globalTable().entries(0)[0];
    EXPECT_TRUE(best.your);
    EXPECT_EQ(best.score, 500);
    EXPECT_EQ(best.email, "ann@example.org");
    EXPECT_EQ(ann->globalTable().entries(2)[0]->score, 70);
    EXPECT_EQ(ann->globalTable().entries(1)[0]->score, 0);
    EXPECT_EQ(ann->globalTable().entries(0)[1]->guid, 2);

    // What was saved loads back cleanly with the identity.
    auto again = client("a", server.port());
    EXPECT_EQ(again->status(), "");
    EXPECT_EQ(again->clientGuid(), ann->clientGuid());
    EXPECT_EQ(again->globalTable().entries(0)[0]->name, "Ann");
    EXPECT_EQ(server.stop(), 0);
}

TEST_F(LoopbackTest, ASecondClientsBetterScoreReachesTheFirstClient) {
    ServerProcess server(databasePath());
    auto ann = client("a", server.port());
    ann->insertLocal(0, record(500, 0, "Ann"));
    synchronise("a", *ann);
    const std::string annIdentity = ann->clientGuid();

    auto bob = client("b", server.port());
    auto entry = record(900, 0, "Bob");
    entry->email = "bob@example.org";
    bob->insertLocal(0, std::move(entry));
    synchronise("b", *bob);
    EXPECT_NE(bob->clientGuid(), annIdentity);
    EXPECT_TRUE(bob->globalTable().entries(0)[0]->your);
    EXPECT_FALSE(bob->globalTable().entries(0)[1]->your);

    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid(), annIdentity);
    const auto& list = ann->globalTable().entries(0);
    EXPECT_EQ(list[0]->name, "Bob");
    EXPECT_FALSE(list[0]->your);
    EXPECT_EQ(list[0]->email, "") << "other players' addresses are not handed out";
    EXPECT_EQ(list[1]->name, "Ann");
    EXPECT_TRUE(list[1]->your);
    EXPECT_EQ(list[1]->guid, 2);
    EXPECT_EQ(list[2]->score, 0) << "a sync repeated does not register an entry twice";
    EXPECT_EQ(ann->localTable().entries(0)[0]->score, 500);
    EXPECT_EQ(ann->localTable().entries(0)[1]->score, 0);
}

TEST_F(LoopbackTest, ATamperedTableIsRefusedAndChangesNothing) {
    ServerProcess server(databasePath());
    auto ann = client("a", server.port());
    ann->insertLocal(0, record(500, 0, "Ann"));
    std::string text = ann->requestText();
    text.replace(text.find("score=\"500\""), 11, "score=\"5000\"");
    HttpPost post = ann->makeRequest(HiScoreSync::makeBoundary(1), text);
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(server.port());
    const HttpAnswer answer = curl_.post(post, [] { return false; });
    ASSERT_EQ(answer.failure, HttpFailure::none);
    EXPECT_EQ(answer.body, "<ServerAnswer>\r\n<Error msg=\"CHECKSUM MISMATCH\"/>\r\n</ServerAnswer>\r\n");

    auto bob = client("b", server.port());
    synchronise("b", *bob);
    EXPECT_EQ(bob->globalTable().entries(0)[0]->score, 0);
}

TEST_F(LoopbackTest, ARequestPathCannotForgeLogLines) {
    ServerProcess server(databasePath());
    HttpPost post;
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(server.port());
    post.path = "/x%0D%0A2026-01-01T00:00:00Z%20forged%00%5Cx%7F%C3%A9";
    post.body = "--x--\r\n\r\n";
    EXPECT_EQ(curl_.post(post, [] { return false; }).failure, HttpFailure::none);
    server.stop();
    EXPECT_NE(
        server.log().find(" POST /x\\x0d\\x0a2026-01-01T00:00:00Z forged\\x00\\x5cx\\x7f\\xc3\\xa9 404 "),
        std::string::npos)
        << server.log();
    EXPECT_EQ(server.log().find("\n2026-01-01"), std::string::npos);
}

TEST_F(LoopbackTest, ANotRunningServerCannotBeReached) {
    const ClosedPort nobody;
    ASSERT_GT(nobody.port(), 0);
    auto ann = client("a", nobody.port());
    const std::string before = readFile("a/hiscore.xml");
    ASSERT_TRUE(finish(*ann));
    EXPECT_EQ(ann->status(), "UNABLE TO CONNECT TO SERVER.");
    ann->applyAnswer();
    EXPECT_EQ(readFile("a/hiscore.xml"), before);
}

TEST_F(LoopbackTest, ASilentServerNeitherHangsTheWorkerNorTheShutdown) {
    RawServer silent("", RawServer::Ending::hang);
    HttpPost post;
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(silent.port());
    post.path = "/hiscore/hs_sync.php";
    post.body = "--x--\r\n\r\n";
    post.idleTimeoutMilliseconds = 1000;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(curl_.post(post, [] { return false; }).failure, HttpFailure::receive);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    auto ann = client("a", silent.port());
    ann->startSync();
    // The worker waits on the silent server; leaving must stop it long before its time-outs.
    const auto waiting = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ann->status() != "OPENING INTERNET CONNECTION..." && std::chrono::steady_clock::now() < waiting) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ann->status(), "OPENING INTERNET CONNECTION...");
    const auto stopping = std::chrono::steady_clock::now();
    ann.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
}

TEST_F(LoopbackTest, OnlyAWholeAnswerChangesTheTables) {
    const std::string cut =
        "<ServerAnswer client_guid=\"T\">\r\n<Top100>\r\n<Record score=\"7\" mode=\"0\"/>\r\n";
    const std::string whole = cut + "</Top100>\r\n</ServerAnswer>\r\n";
    const std::string complete = "SYNCHRONIZATION COMPLETE.";
    const std::string terminated = "CONNECTION TERMINATED BY REMOTE HOST.";
    struct Case {
        std::string reply;
        std::string received;
        std::string applied;
        std::string guid;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + whole, terminated, terminated, ""},
        {"not an HTTP answer\r\n", terminated, terminated, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n" + std::string(2000000, '<'), terminated,
         terminated, ""},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n\x01\x02<<>>garbage", complete,
         "ERROR: UNREADABLE ANSWER.", ""},
        {"HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n" + cut, complete, terminated, ""},
        {"HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n" + whole, complete, complete, "T"},
        {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(whole.size()) + "\r\n\r\n" + whole, complete,
         complete, "T"},
    };
    for (const Case& c : cases) {
        RawServer raw(c.reply);
        auto ann = client("a", raw.port());
        ASSERT_TRUE(finish(*ann));
        EXPECT_EQ(ann->status(), c.received) << c.reply.substr(0, 60);
        ann->applyAnswer();
        EXPECT_EQ(ann->status(), c.applied) << c.reply.substr(0, 60);
        EXPECT_EQ(ann->clientGuid(), c.guid);
        EXPECT_EQ(ann->globalTable().entries(0)[0]->score, c.guid.empty() ? 0 : 7);
        EXPECT_EQ(ann->localTable().entries(0)[0]->score, 0);
    }
}

// An answer the server breaks off, one that stalls and one that outgrows its bound all fail: the
// game applies only an answer that arrived whole.
TEST_F(LoopbackTest, AnAnswerCutShortIsAFailure) {
    using Ending = RawServer::Ending;
    struct Case {
        std::string reply;
        Ending ending;
        HttpFailure failure;
        std::string body;
    };
    const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n";
    const std::string unsized = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    const std::vector<Case> cases = {
        {sized + "<ServerAnswer", Ending::close, HttpFailure::receive, ""},
        {unsized + "<ServerAnswer", Ending::reset, HttpFailure::receive, ""},
        {sized, Ending::close, HttpFailure::receive, ""},
        {sized, Ending::reset, HttpFailure::receive, ""},
        {sized + "<ServerAnswer", Ending::hang, HttpFailure::receive, ""},
        {unsized + "<ServerAnswer client_guid=\"T\"/>", Ending::close, HttpFailure::receive, ""},
        {unsized + "<ServerAnswer/>", Ending::close, HttpFailure::none, "<ServerAnswer/>"},
    };
    for (const Case& c : cases) {
        RawServer raw(c.reply, c.ending);
        HttpPost post;
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(raw.port());
        post.path = "/hiscore/hs_sync.php";
        post.body = "--x--\r\n\r\n";
        post.idleTimeoutMilliseconds = 500;
        post.maxAnswerBytes = 20;
        const HttpAnswer answer = curl_.post(post, [] { return false; });
        EXPECT_EQ(answer.failure, c.failure) << c.reply;
        EXPECT_EQ(answer.body, c.body) << c.reply;
    }
}

TEST_F(LoopbackTest, TheWireCarriesTheHeadersAndTheBodyByteForByte) {
    RawServer raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<ServerAnswer/>\r\n");
    auto ann = client("a", raw.port());
    ann->insertLocal(1, record(42, 1, "Ann"));
    ASSERT_TRUE(finish(*ann));
    const std::string request = raw.lastRequest();
    const auto split = request.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    const std::string head = request.substr(0, split + 2);
    EXPECT_EQ(head.rfind("POST /hiscore/hs_sync.php HTTP/1.1\r\n", 0), 0u);
    std::size_t at = 0;
    for (const std::string line :
         {"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n", "Accept: text/*\r\n",
          "Pragma: no-cache\r\n", "Content-Type: multipart/form-data; boundary=--", "Connection: Close\r\n",
          "Accept-Language: en-us\r\n"}) {
        const auto found = head.find(line, at);
        EXPECT_NE(found, std::string::npos) << line;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(head.find("Expect:"), std::string::npos);
    EXPECT_EQ(head.find("Accept: */*"), std::string::npos);
    const std::string boundaryKey = "boundary=";
    const auto boundaryAt = head.find(boundaryKey) + boundaryKey.size();
    const std::string boundary = head.substr(boundaryAt, head.find("\r\n", boundaryAt) - boundaryAt);
    EXPECT_EQ(boundary.size(), 34u);
    EXPECT_EQ(request.substr(split + 4), ann->makeRequest(boundary, ann->requestText()).body);
}

TEST_F(LoopbackTest, ConcurrentClientsAreAllServed) {
    ServerProcess server(databasePath());
    constexpr int clients = 8;
    std::vector<std::string> answers(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        HiScoreSync player(http_, clock_, {});
        player.insertLocal(1, record(100 + i, 1, "p" + std::to_string(i)));
        HttpPost post = player.makeRequest(HiScoreSync::makeBoundary(i), player.requestText());
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(server.port());
        threads.emplace_back([this, post, &answers, i] {
            CurlHttpClient client;
            answers[static_cast<std::size_t>(i)] = client.post(post, [] { return false; }).body;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> identities;
    for (const std::string& answer : answers) {
        ASSERT_EQ(answer.rfind("<ServerAnswer client_guid=\"", 0), 0u) << answer;
        identities.insert(answer.substr(27, 32));
    }
    EXPECT_EQ(identities.size(), static_cast<std::size_t>(clients));
    auto last = client("a", server.port());
    synchronise("a", *last);
    EXPECT_EQ(last->globalTable().entries(1)[0]->score, 107);
    EXPECT_EQ(last->globalTable().entries(1)[7]->score, 100);
}

// The stop ends a transfer the server would never finish; the latency (a few milliseconds here)
// is printed, and the bound is only a watchdog far below the 30 s the transfer would wait.
TEST_F(LoopbackTest, AStopRequestEndsATransferInProgress) {
    RawServer silent("", RawServer::Ending::hang);
    HttpPost post;
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(silent.port());
    post.path = "/hiscore/hs_sync.php";
    post.body = "--x--\r\n\r\n";
    std::atomic<std::int64_t> stopAt{0};
    std::thread stopper([&stopAt] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stopAt = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    const HttpAnswer answer = curl_.post(post, [&stopAt] { return stopAt != 0; });
    const auto returned = std::chrono::steady_clock::now().time_since_epoch().count();
    stopper.join();
    EXPECT_EQ(answer.failure, HttpFailure::stopped);
    const auto latency = std::chrono::steady_clock::duration(returned - stopAt.load());
    EXPECT_LT(latency, std::chrono::seconds(5));
    std::cout << "stop latency: " << std::chrono::duration_cast<std::chrono::microseconds>(latency).count()
              << " us\n";
}
