/*
 * Drives the WinINet client against loopback servers that are absent, silent, slow, cut short or
 * complete. Some tests call http_.post directly and check the HttpFailure and the body; others run
 * a whole hiscore client and check its status text, tables and file. In the latter, finish()
 * completes the transfer and applyAnswer() then acts on what arrived, so the status is checked
 * after each. Each RawServer has its own port and thread, and joins that thread when it goes out
 * of scope.
 */
#include "WinInetFixture.h"
#include "support/ClosedPort.h"
#include "support/RawServer.h"
#include <algorithm>
#include <atomic>
#include <iostream>
#include <random>

TEST_F(WinInetTest, ANotRunningServerCannotBeReached) {
    const ClosedPort nobody;
    ASSERT_GT(nobody.port(), 0);
    auto ann = client("a", nobody.port());
    // Kept to show that applying a failed exchange leaves the saved file byte for byte as it was.
    const std::string before = readFile("a/hiscore.xml");
    ASSERT_TRUE(finish(*ann));
    EXPECT_EQ(ann->status(), "UNABLE TO CONNECT TO SERVER.");
    ann->applyAnswer();
    EXPECT_EQ(readFile("a/hiscore.xml"), before);
}

TEST_F(WinInetTest, ASilentServerNeitherHangsTheWorkerNorTheShutdown) {
    // An empty reply with Ending::hang accepts the connection and reads the request, but never
    // sends a byte.
    RawServer silent("", RawServer::Ending::hang);
    HttpPost post = rawPost(silent.port());
    // With no byte arriving, the idle limit of one second must end the call; the five seconds
    // below are slack for a busy machine.
    post.idleTimeoutMilliseconds = 1000;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(http_.post(post, std::stop_token{}).failure, HttpFailure::receive);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    auto ann = client("a", silent.port());
    ann->startSync();
    // Waits until the worker reports that it has begun, so that the client is destroyed in
    // mid-transfer and not before it. The limit of ten seconds keeps a worker that never starts
    // from hanging the test.
    const auto waiting = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ann->status() != "OPENING INTERNET CONNECTION..." && std::chrono::steady_clock::now() < waiting) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ann->status(), "OPENING INTERNET CONNECTION...");
    const auto stopping = std::chrono::steady_clock::now();
    // Destroys the client while its worker waits on the silent server, so the destructor has to
    // break off the transfer.
    ann.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
}

// The whole exchange has its own bound, however steadily a server trickles its answer.
TEST_F(WinInetTest, ATricklingAnswerEndsAtTheTransfersDeadline) {
    // At one byte every 20 ms the 4,000 spaces alone would take 80 seconds. Bytes keep coming, so
    // a limit on idle time would not fire; only the limit on the whole transfer can end this.
    RawServer trickle("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<ServerAnswer>" +
                          std::string(4000, ' '),
                      RawServer::Ending::trickle);
    HttpPost post = rawPost(trickle.port());
    post.transferTimeoutMilliseconds = 1500;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(http_.post(post, std::stop_token{}).failure, HttpFailure::receive);
    const auto took = std::chrono::steady_clock::now() - started;
    // The lower bound shows that the deadline ended the call and not some earlier failure; it sits
    // 100 ms under the limit to allow for timer rounding.
    EXPECT_GE(took, std::chrono::milliseconds(1400));
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(WinInetTest, OnlyAWholeAnswerChangesTheTables) {
    // Breaks off after one record, with Top100 and ServerAnswer still open; "whole" below adds the
    // closing tags.
    const std::string cut =
        "<ServerAnswer client_guid=\"T\">\r\n<Top100>\r\n<Record score=\"7\" mode=\"0\"/>\r\n";
    const std::string whole = cut + "</Top100>\r\n</ServerAnswer>\r\n";
    const std::string complete = "SYNCHRONIZATION COMPLETE.";
    const std::string terminated = "CONNECTION TERMINATED BY REMOTE HOST.";
    struct Case {
        // "received" is the status once the transfer ends, "applied" the status after
        // applyAnswer(), and "guid" the client's id afterwards, empty when nothing was taken over.
        std::string reply;
        std::string received;
        std::string applied;
        std::string guid;
    };
    // The length and the closing tags decide, not the HTTP status: a 500 answer with a whole body
    // is applied, while the cut one arrives complete and is turned down only on applying. The
    // first case announces 500 bytes but sends fewer, so it already fails in transfer. 1,100,000
    // bytes without a length exceed the limit of 1,048,576, so the limit must also be checked
    // while reading.
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + whole, terminated, terminated, ""},
        {"not an HTTP answer\r\n", terminated, terminated, ""},
        // Beyond the 1 MiB bound, announced or not.
        {"HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n" + std::string(2000000, '<'), terminated,
         terminated, ""},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(1100000, '<'), terminated, terminated,
         ""},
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
        // Only the start of the reply is printed, as some replies run to two million bytes.
        EXPECT_EQ(ann->status(), c.received) << c.reply.substr(0, 60);
        ann->applyAnswer();
        EXPECT_EQ(ann->status(), c.applied) << c.reply.substr(0, 60);
        EXPECT_EQ(ann->clientGuid(), c.guid);
        // Score 7 comes from the record in "whole"; a table that took nothing over shows 0. The
        // local table stays at 0 in every case, since the answer fills only the global one.
        EXPECT_EQ(ann->globalTable().entries(0)[0]->score, c.guid.empty() ? 0 : 7);
        EXPECT_EQ(ann->localTable().entries(0)[0]->score, 0);
    }
}

TEST_F(WinInetTest, AnAnswerCutShortIsAFailure) {
    using Ending = RawServer::Ending;
    struct Case {
        std::string reply;
        Ending ending;
        HttpFailure failure;
        std::string body;
    };
    const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n";
    const std::string unsized = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // Without a length, an orderly close is the normal end of the body but a reset is a failure.
    // The last two differ only in size: 31 bytes exceed the limit of 20 set below, 15 fit. Every
    // failure expects an empty body, so the part that did arrive is not handed out.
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
        HttpPost post = rawPost(raw.port());
        // Keeps the hanging case short: it ends after half a second without data.
        post.idleTimeoutMilliseconds = 500;
        post.maxAnswerBytes = 20;
        const HttpAnswer answer = http_.post(post, std::stop_token{});
        EXPECT_EQ(answer.failure, c.failure) << c.reply;
        EXPECT_EQ(answer.body, c.body) << c.reply;
    }
}

TEST_F(WinInetTest, TheWireCarriesTheHeadersAndTheBodyByteForByte) {
    RawServer raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<ServerAnswer/>\r\n");
    auto ann = client("a", raw.port());
    ann->insertLocal(1, record(42, 1, "Ann"));
    ASSERT_TRUE(finish(*ann));
    const std::string request = raw.lastRequest();
    const auto split = request.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // Keeps the line end of the last header, so each line searched for below can match in any
    // position.
    const std::string head = request.substr(0, split + 2);
    EXPECT_EQ(head.rfind("POST /hiscore/hs_sync.php HTTP/1.1\r\n", 0), 0u) << head;
    for (const std::string line :
         {"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n", "Accept: text/*\r\n",
          "Pragma: no-cache\r\n", "Content-Type: multipart/form-data; boundary=--", "Connection: Close\r\n",
          "Accept-Language: en-us\r\n"}) {
        EXPECT_NE(head.find(line), std::string::npos) << line << head;
    }
    // The client's own Accept header must be the only one, with no catch-all beside it.
    EXPECT_EQ(head.find("Accept: */*"), std::string::npos) << head;
    const std::string boundaryKey = "boundary=";
    const auto boundaryAt = head.find(boundaryKey) + boundaryKey.size();
    const std::string boundary = head.substr(boundaryAt, head.find("\r\n", boundaryAt) - boundaryAt);
    // Two dashes, checked in the header list above, and 32 characters more.
    EXPECT_EQ(boundary.size(), 34u);
    // Rebuilds the body with the boundary read off the wire and compares every byte. No answer has
    // been applied in between, so the tables still hold what was sent.
    EXPECT_EQ(request.substr(split + 4), ann->makeRequest(boundary, ann->requestText()).body);
}

// A stop ends the call at once, whenever it lands: before the post, while the server is silent,
// or while it trickles an answer out. The bound is a watchdog far below the 30 s the transfer
// would wait; the latencies are printed.
TEST_F(WinInetTest, AStopEndsATransferAtOnceWheneverItLands) {
    struct Server {
        std::string reply;
        RawServer::Ending ending;
    };
    const std::vector<Server> servers = {
        {"", RawServer::Ending::hang},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<ServerAnswer>" + std::string(4000, ' '),
         RawServer::Ending::trickle},
    };
    // The fixed seed repeats the same delays on every run, so a failing delay can be tried again.
    std::mt19937 generator(20261218);
    std::uniform_int_distribution<int> moment(1, 173);
    std::vector<std::chrono::steady_clock::duration> latencies;
    for (const Server& server : servers) {
        // One server takes all 14 posts in turn. It handles a single connection at a time and
        // leaves it only when the client closes, so a stopped post that kept its connection open
        // would block the next one.
        RawServer raw(server.reply, server.ending);
        const HttpPost post = rawPost(raw.port());
        // In microseconds, with 0 for a stop before the post. The pair 49'900 and 50'100 lands
        // just before and just after 50 ms.
        std::vector<int> delays = {0, 3'100, 17'300, 49'900, 50'100, 77'700, 101'300};
        while (delays.size() < 14) {
            // Milliseconds and microseconds are drawn separately: 120 and 45 give 120,045. Seven
            // drawn delays join the seven fixed ones.
            delays.push_back(moment(generator) * 1000 + moment(generator));
        }
        for (const int delay : delays) {
            std::stop_source stop;
            std::atomic<std::int64_t> stoppedAt{0};
            auto requestStop = [&] {
                // The time is stored before the stop is requested, so the latency includes the
                // work of the stop itself. It is atomic because the stopper thread writes it while
                // this thread is in the post.
                stoppedAt = std::chrono::steady_clock::now().time_since_epoch().count();
                stop.request_stop();
            };
            if (delay == 0) {
                requestStop();
            }
            std::thread stopper([&] {
                if (delay != 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(delay));
                    requestStop();
                }
            });
            const HttpAnswer answer = http_.post(post, stop.get_token());
            // Taken before the join, so that waiting for the stopper thread does not count as
            // latency.
            const auto returned = std::chrono::steady_clock::now().time_since_epoch().count();
            // The thread uses stop, stoppedAt and requestStop by reference, so it must end before
            // this round's variables do.
            stopper.join();
            EXPECT_EQ(answer.failure, HttpFailure::stopped) << delay;
            const std::chrono::steady_clock::duration latency(returned - stoppedAt.load());
            EXPECT_LT(latency, std::chrono::seconds(2)) << delay;
            latencies.push_back(latency);
        }
    }
    // Sorting puts the minimum first and the maximum last; of the 28 values the printed median is
    // the upper of the middle two.
    std::sort(latencies.begin(), latencies.end());
    auto micro = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    };
    std::cout << "stop latency over " << latencies.size() << " stops: min " << micro(latencies.front())
              << " us, median " << micro(latencies[latencies.size() / 2]) << " us, max "
              << micro(latencies.back()) << " us\n";
}
